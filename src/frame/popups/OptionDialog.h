/*
 * Fills and shows one reusable dialog, with its behaviour decided by the arguments of each
 * InitializePopUp call. That call clears the previous handlers, binds the new callbacks, fills in
 * texts and pictures and only then makes the canvas group visible. A press runs the caller's
 * callback and, if the caller asked for it, TurnOffUI then unbinds the buttons and hides the
 * dialog. The base class is a template parameter, so different component types can share the code,
 * and derived classes register the fields through DialogFields.
 */
#pragma once
// The modal dialog shared by the option popup and the no-internet popup: a title, a message, an icon or a
// short description, and either continue and decline buttons or a single OK button.
#include <functional>
#include <memory>

#include "frame/popups/PopInfo.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiExtensions.h"

namespace game {

// Font sizes used when the matching size in PopInfo is 0.
inline constexpr float kDefaultTopTextSize = 94.1f;
inline constexpr float kDefaultMiddleTextSize = 164.2f;
inline constexpr float kDefaultContinueTextSize = 69.3f;
inline constexpr float kDefaultDeclineTextSize = 69.3f;
inline constexpr float kDefaultShortDescriptionSize = 73.7f;

template <class Base>
class OptionDialog : public Base {
public:
    using ContinueAction = std::function<void()>;
    using DisableAction = std::function<void()>;

    platform::Ref<platform::CanvasGroup> canvasGroup;
    // The labels take their text and font size from PopInfo on each call.
    platform::Ref<platform::Text> ContinueText, DeclineText, middleText, TopText, shortDescription;
    platform::Ref<platform::Image> _icon;
    platform::Ref<platform::Image> moneyIcon;
    // These differ from the Buttons below only in the case of the first letter: here are the
    // images whose sprites change, there the clickable controls.
    platform::Ref<platform::Image> continueButton, declineButton;
    // Despite the names these are labels; the colours applied to them are the Color fields below.
    platform::Ref<platform::Text> declineTextColor, continueTextColor;
    std::shared_ptr<platform::Sprite> continueButtonNormalIcon, continueButtonVideoAdIcon, declineButtonIcon;
    platform::Color defaultDeclineColor, defaultButtonTextColor, VideoAdTextColor;
    platform::Ref<platform::Button> ContinueButton, DeclineButton, OkButton;

    // An empty continueAction selects the single OK button, and disableAction then runs on OK
    // instead of on decline. onClickOff says whether a press also closes the dialog. Calling this
    // again replaces the earlier content and handlers.
    void InitializePopUp(PopInfo popInfo, ContinueAction continueAction,
                         std::shared_ptr<platform::Sprite> icon, DisableAction disableAction,
                         OptionButtonType optionButtonType, bool onClickOff) {
        // Must come before the handlers are added: it removes all listeners, so a later call would
        // strip the new ones, and without it callbacks from the previous use would run as well.
        ResetPopUp();
        // Hidden while it is refilled, and shown again by the last line once everything is set.
        platform::ui::SetVisibleAndInteractable(canvasGroup.get(), false);
        if (continueAction) {
            SetActive(ContinueButton, true);
            SetActive(DeclineButton, true);
            SetActive(OkButton, false);
            if (ContinueButton) {
                // The callbacks are captured by value because the parameters are gone by the time
                // a button is pressed.
                ContinueButton->onClick.Add(
                    [this, continueAction, onClickOff] { ContinueButtonAction(continueAction, onClickOff); });
            }
            if (DeclineButton) {
                DeclineButton->onClick.Add(
                    [this, disableAction, onClickOff] { DisableButtonAction(disableAction, onClickOff); });
            }
        } else {
            SetActive(ContinueButton, false);
            SetActive(DeclineButton, false);
            SetActive(OkButton, true);
            if (OkButton) {
                OkButton->onClick.Add(
                    [this, disableAction, onClickOff] { DisableButtonAction(disableAction, onClickOff); });
            }
        }
        // The icon and the short description exclude each other. Both branches set both elements,
        // since the previous use may have left either one showing.
        if (icon) {
            if (shortDescription) shortDescription->SetEnabled(false);
            if (_icon) {
                _icon->gameObject()->SetActive(true);
                _icon->sprite = icon;
            }
        } else {
            if (shortDescription) shortDescription->SetEnabled(true);
            if (_icon) _icon->gameObject()->SetActive(false);
        }
        SetText(TopText, popInfo.TopText, popInfo.topTextSize, kDefaultTopTextSize);
        SetText(middleText, popInfo.middleText, popInfo.middleTextSize, kDefaultMiddleTextSize);
        SetText(ContinueText, popInfo.ContinueText, popInfo.ContinueTextSize, kDefaultContinueTextSize);
        SetText(DeclineText, popInfo.DeclineText, popInfo.DeclineTextSize, kDefaultDeclineTextSize);
        // Here the font size comes from shortDescriptionText; shortDescription holds the words.
        SetText(shortDescription, popInfo.shortDescription, popInfo.shortDescriptionText,
                kDefaultShortDescriptionSize);
        switch (optionButtonType) {
            // A purchase is the normal look plus the money icon, hence the fall-through.
            // ResetPopUp hid that icon, so the other types need not do so.
            case OptionButtonType::purchase:
                if (moneyIcon) moneyIcon->gameObject()->SetActive(true);
                [[fallthrough]];
            case OptionButtonType::normal:
                if (continueTextColor) continueTextColor->color = defaultButtonTextColor;
                if (continueButton) continueButton->sprite = continueButtonNormalIcon;
                break;
            case OptionButtonType::Ad:
                if (continueTextColor) continueTextColor->color = VideoAdTextColor;
                if (continueButton) continueButton->sprite = continueButtonVideoAdIcon;
                break;
        }
        platform::ui::SetVisibleAndInteractable(canvasGroup.get(), true);
    }

    // Restores what the fill step does not set for every type: the money icon, the decline
    // button's look and the listeners. Texts and the continue button's look are left alone because
    // InitializePopUp writes them each time.
    void ResetPopUp() {
        if (moneyIcon) moneyIcon->gameObject()->SetActive(false);
        if (declineButton) declineButton->sprite = declineButtonIcon;
        if (declineTextColor) declineTextColor->color = defaultDeclineColor;
        for (auto* b : {&ContinueButton, &DeclineButton, &OkButton}) {
            if (*b) (*b)->onClick.RemoveAllListeners();
        }
    }

    // Unbinds as well as hides, so the dialog has to go through InitializePopUp again before its
    // buttons do anything.
    void TurnOffUI() {
        ResetPopUp();
        platform::ui::SetVisibleAndInteractable(canvasGroup.get(), false);
    }

    void ContinueButtonAction(const ContinueAction& continueAction, bool onClickFalse) {
        platform::Log::Info("popup continue pressed, close: {}", onClickFalse);
        // The callback runs before the dialog closes. With onClickFalse false the dialog stays up
        // with its handlers bound, and another press runs the callback again.
        if (continueAction) continueAction();
        if (onClickFalse) TurnOffUI();
    }

    // Serves both the decline and the OK button, so a press on OK is logged as a decline too. An
    // empty disableAction is allowed and leaves just the closing.
    void DisableButtonAction(const DisableAction& disableAction, bool onClickFalse) {
        platform::Log::Info("popup decline pressed, close: {}", onClickFalse);
        if (disableAction) disableAction();
        if (onClickFalse) TurnOffUI();
    }

    // Both conditions must hold: a group that is visible but not interactable does not count as
    // showing.
    bool IsShowing() const { return canvasGroup && canvasGroup->alpha > 0 && canvasGroup->interactable; }

protected:
    // T is the derived class whose field list is being filled, while the member pointers name this
    // base, so each dialog type exposes the same names without repeating them.
    template <class T>
    static void DialogFields(platform::FieldList<T>& f) {
        f("canvasGroup", &OptionDialog::canvasGroup);
        f("ContinueText", &OptionDialog::ContinueText);
        f("DeclineText", &OptionDialog::DeclineText);
        f("middleText", &OptionDialog::middleText);
        f("TopText", &OptionDialog::TopText);
        f("shortDescription", &OptionDialog::shortDescription);
        f("_icon", &OptionDialog::_icon);
        f("moneyIcon", &OptionDialog::moneyIcon);
        f("continueButton", &OptionDialog::continueButton);
        f("declineButton", &OptionDialog::declineButton);
        f("declineTextColor", &OptionDialog::declineTextColor);
        f("continueTextColor", &OptionDialog::continueTextColor);
        f("continueButtonNormalIcon", &OptionDialog::continueButtonNormalIcon);
        f("continueButtonVideoAdIcon", &OptionDialog::continueButtonVideoAdIcon);
        f("declineButtonIcon", &OptionDialog::declineButtonIcon);
        f("defaultDeclineColor", &OptionDialog::defaultDeclineColor);
        f("defaultButtonTextColor", &OptionDialog::defaultButtonTextColor);
        f("VideoAdTextColor", &OptionDialog::VideoAdTextColor);
        f("ContinueButton", &OptionDialog::ContinueButton);
        f("DeclineButton", &OptionDialog::DeclineButton);
        f("OkButton", &OptionDialog::OkButton);
    }

private:
    // Tolerates an unset button, so a dialog laid out without one of the three can still be used.
    static void SetActive(const platform::Ref<platform::Button>& b, bool value) {
        if (b) b->gameObject()->SetActive(value);
    }
    static void SetText(const platform::Ref<platform::Text>& label, const std::string& text, float size,
                        float def) {
        if (!label) return;
        label->text = text;
        // A size of 0 means not given: a TopText size of 0 becomes 94.1, while 80 stays 80.
        label->fontSize = size == 0 ? def : size;
    }
};

}  // namespace game
