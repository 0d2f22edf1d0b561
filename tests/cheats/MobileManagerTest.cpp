/*
 * Builds the phone, its HUD button and the cheat handler in code, wires them together as a scene
 * would, and then works them through button presses, keys and pointer events. The tests follow the
 * phone through its slide, typing, a call with its waiting time and result, the list of codes and
 * keyboard selection. Slides, delayed results and queued input move on only with engine ticks, so
 * such steps are followed by a Run, while checks placed straight after a press demand an immediate
 * effect. The fixture rebuilds the whole scene for each test.
 */
#include "cheats/MobileManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cheats/CheatCarSpawner.h"
#include "cheats/CheatSlot.h"
#include "cheats/DialPad.h"
#include "cheats/HandleCheatCode.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/sdk/Links.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModalPanel.h"
#include "platform/ui/PanelNavigation.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIService.h"
#include "platform/ui/UiExtensions.h"
#include "platform/ui/UiKeyboard.h"
#include "support/TempDataDir.h"
#include "support/UiObjects.h"
#include "vehicles/DriveVehicles.h"

using namespace platform;
using namespace game;
using namespace testing_support;

namespace {

// The label is also the object's name, which is how the tests reach a key by path, for example
// Pad/1 or Pad/DEL.
Button* Key(GameObject* parent, const std::string& label, Vec2 at) {
    Button* b = UiControl(parent, label, at, {50, 50});
    UiChild(b->gameObject(), "Label", {0, 0}, {50, 50})->AddComponent<Text>()->text = label;
    return b;
}

// The HUD's phone button and the phone over it: the two tabs, the dial pad with its keys, the result
// panel and processing line, and the list with a row template.
class PhoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        // Input state is static and outlives the engine, so it is cleared here and again in
        // TearDown to keep a key from one test out of the next.
        Input::Reset();
        engine.Service<InputService>();
        // The phone is given no reference to the player in this setup, yet it has to react to the
        // vehicle events, so the player is in the scene before the first tick.
        GameObject* player = GameObject::Create("Player");
        player->tag = "Player";
        drive = player->AddComponent<DriveVehicles>();

        GameObject* hud = UiCanvas("HUD");
        UiControl(hud, "PhoneButton", {-560, 0}, {90, 90});
        GameObject* canvas = UiCanvas("PhoneCanvas");
        phone = canvas->AddComponent<MobileManager>();
        phone->toggleKey = KeyCode::P;
        // Index 0 relies on the phone button being the first control put on the HUD; further
        // controls have to come after it.
        phone->phoneButton = hud->transform()->children()[0]->gameObject()->GetComponent<Button>();
        auto* bg = UiChild(canvas, "Bg", {0, 0}, {1280, 720})->AddComponent<Image>();
        bg->gameObject()->AddComponent<Button>();
        phone->ImageBg = bg;
        GameObject* hide = UiChild(canvas, "Hide");
        // The lower end of the slide. The upper end is the phone's own place at y 0, so the tests
        // read heights between -700 and 0.
        hide->transform()->SetLocalPosition(Vec3(0, -700, 0));
        phone->HidePosition = hide->transform();
        GameObject* body = UiChild(canvas, "Phone", {0, 0}, {360, 620});
        body->AddComponent<Image>();
        auto* modal = body->AddComponent<ModalPanel>();
        // The panel itself ignores clicks beside it. The button on the full-screen background
        // takes them instead, so such a click goes through the phone's own closing slide.
        modal->closeOnClickOutside = false;
        phone->Phone = body;
        phone->closeButton = UiControl(body, "Close", {150, 280}, {50, 50});
        // The same button serves the phone and the panel, so Escape, which the panel passes to its
        // close button, also ends in the phone's slide.
        modal->closeButtons = {phone->closeButton};
        phone->dialTabButton = UiControl(body, "DialTab", {-90, 230}, {160, 50});
        phone->cheatCodesTabButton = UiControl(body, "CodesTab", {90, 230}, {160, 50});
        phone->DialButtonOutline = UiChild(body, "DialOutline");
        phone->CheatCodesButtonOutline = UiChild(body, "CodesOutline");

        GameObject* dial = UiChild(body, "Dial", {0, -40}, {360, 500});
        phone->DialPanel = dial;
        GameObject* padObject = UiChild(dial, "Pad", {0, -40}, {300, 300});
        pad = padObject->AddComponent<DialPad>();
        pad->TxtCheatCode = UiChild(dial, "Display", {0, 180}, {300, 60})->AddComponent<Text>();
        // Two rows of five: the remainder gives the column and the whole division the row. Key 7,
        // for instance, lands at x -120 + 60 * 2 = 0 and y 60 - 70 * 1 = -10.
        for (int d = 0; d <= 9; ++d) {
            pad->numberButtons.emplace_back(
                Key(padObject, std::to_string(d), {-120.0f + 60 * (d % 5), 60.0f - 70 * (d / 5)}));
        }
        pad->clearButton = Key(padObject, "DEL", {100, -100});
        phone->DialPad = pad;
        GameObject* resultPanel = UiChild(dial, "Result", {0, 120}, {300, 60});
        phone->PanelCheatName = resultPanel;
        phone->TxtCheatName = UiChild(resultPanel, "Text")->AddComponent<Text>();
        phone->CheatProcessingText = UiChild(dial, "Processing");
        call = UiControl(dial, "Call", {0, -220}, {200, 50});

        GameObject* list = UiChild(body, "List", {0, -40}, {360, 500});
        phone->CheatCodesPanel = list;
        phone->contentCheatSlot = UiChild(list, "Content", {0, 0}, {340, 480})->transform();
        // The template hangs on the canvas and not under Content, so counting Content's children
        // counts real rows only.
        GameObject* row = UiChild(canvas, "RowTemplate", {0, 0}, {340, 30});
        auto* slot = row->AddComponent<CheatSlot>();
        slot->codeText = UiChild(row, "Code")->AddComponent<Text>();
        slot->titleText = UiChild(row, "Title")->AddComponent<Text>();
        slot->youtubeButton = UiControl(row, "Video", {120, 0}, {60, 30});
        row->SetActive(false);
        phone->cheatSlotPrefab = slot;

        cheats = GameObject::Create("Cheats")->AddComponent<HandleCheatCode>();
        cheats->MobileManager = phone;
        cheats->callButton = call;
        cheats->CheatSpawner = GameObject::Create("Probe")->AddComponent<CheatCarSpawner>();
        // The link goes both ways: the handler hands its results to the phone, and the phone takes
        // the rows of its list from the handler's entries.
        phone->HandleCheatCode = cheats;
        body->transform()->SetLocalPosition(Vec3(0, 0, 0));
        Run(0.04f);
    }
    void TearDown() override {
        Input::Reset();
        // An opener set by a test may refer to that test's local variables, so it must not stay
        // installed after the test ends.
        Links::SetOpener(nullptr);
    }
    void Run(float seconds) {
        // Adding a half before the cast rounds to the nearest tick, so a quotient that falls just
        // short of a whole number loses none: 0.6 s gives 30 ticks and 1.02 s gives 51.
        for (int i = 0, n = static_cast<int>(seconds / 0.02f + 0.5f); i < n; ++i) engine.Tick(0.02f);
    }
    // Press and release each get a tick of their own, so the key is seen going down and coming up.
    // A tap therefore costs 0.04 s, which counts in the timed tests.
    void Tap(KeyCode k) {
        Input::QueueKey(k, true);
        Run(0.02f);
        Input::QueueKey(k, false);
        Run(0.02f);
    }
    float Height() const { return phone->Phone->transform()->localPosition().y; }

    // Declared before the engine, so the directory exists when the engine starts and is removed
    // only after the engine is gone.
    TempDataDir data;
    Engine engine;
    // Plain pointers to components in the engine's scene; SetUp fills them anew for every test.
    DriveVehicles* drive = nullptr;
    MobileManager* phone = nullptr;
    DialPad* pad = nullptr;
    HandleCheatCode* cheats = nullptr;
    Button* call = nullptr;
};

}  // namespace

TEST_F(PhoneTest, SlidesUpAndDownOnTheButtonAndReversesFromWhereItStands) {
    EXPECT_FALSE(phone->Phone->activeSelf()) << "hidden before the first frame";
    EXPECT_FLOAT_EQ(Height(), -700);
    ASSERT_TRUE(ui::PressButton("HUD/PhoneButton"));
    EXPECT_TRUE(phone->isPanelActive);
    EXPECT_TRUE(phone->Phone->activeSelf());
    EXPECT_TRUE(phone->ImageBg->gameObject()->activeSelf());
    EXPECT_TRUE(phone->DialPanel->activeSelf());
    EXPECT_FALSE(phone->CheatCodesPanel->activeSelf());
    EXPECT_TRUE(phone->DialButtonOutline->activeSelf());
    EXPECT_TRUE(ModalPanel::AnyOpen()) << "the phone takes the pointer";
    Run(0.6f);
    EXPECT_NEAR(Height(), 0, 0.01f);

    // Back down on its key (the dimmed background over the HUD takes the pointer now); pressed again
    // half-way it turns round where it is.
    pad->inputText = "12";
    Tap(KeyCode::P);
    EXPECT_FALSE(phone->isPanelActive) << "follows the key at once";
    EXPECT_FALSE(phone->ImageBg->gameObject()->activeSelf());
    // Together with the tap the slide has now run for 0.26 s. The wide limits below only ask that
    // it is well away from both ends, so the exact shape of the motion may change.
    Run(0.22f);
    const float midway = Height();
    EXPECT_LT(midway, -50);
    EXPECT_GT(midway, -650);
    Tap(KeyCode::P);
    // A slide restarted from the hidden end would be near -700 after these two ticks, far below
    // the height noted before.
    EXPECT_GT(Height(), midway) << "going up again from where it stood";
    Run(0.6f);
    EXPECT_NEAR(Height(), 0, 0.01f);
    EXPECT_EQ(pad->inputText, "12") << "a slide that was turned round clears nothing";

    // The close button (and Escape, through it) waits for the slide before it counts as closed.
    ASSERT_TRUE(ui::PressButton("PhoneCanvas/Phone/Close"));
    EXPECT_TRUE(phone->isPanelActive);
    Run(0.6f);
    EXPECT_FALSE(phone->isPanelActive);
    EXPECT_FALSE(phone->Phone->activeSelf());
    EXPECT_EQ(pad->inputText, "");
    EXPECT_FALSE(ModalPanel::AnyOpen());
    // Escape, and a press on the dimmed background beside the phone, close it the same way.
    for (int way = 0; way < 2; ++way) {
        ASSERT_TRUE(ui::PressButton("HUD/PhoneButton"));
        Run(0.6f);
        if (way == 0) {
            Tap(KeyCode::Escape);
        } else {
            // A click at the screen's corner, beside the phone.
            Input::QueuePointer({PointerEvent::Down, {40, 40}});
            Run(0.02f);
            Input::QueuePointer({PointerEvent::Up, {40, 40}});
            Run(0.02f);
        }
        Run(0.6f);
        EXPECT_FALSE(phone->Phone->activeSelf()) << way;
    }
}

TEST_F(PhoneTest, GettingIntoAVehicleSlidesItAwayAndTheButtonWaitsForTheWayOut) {
    ASSERT_TRUE(ui::PressButton("HUD/PhoneButton"));
    Run(0.6f);
    // Raising the event directly spares the test a real vehicle.
    drive->onEnterVehicle.Invoke();
    EXPECT_FALSE(phone->isPanelActive);
    EXPECT_TRUE(phone->IsInsideVehicle);
    Run(0.6f);
    EXPECT_FALSE(phone->Phone->activeSelf());
    // Called past the button, which is greyed out by now, so the refusal inside the method is
    // tested separately from the button's state.
    phone->OnCheatPanelButtonClicked();
    EXPECT_FALSE(phone->Phone->activeSelf()) << "not while driving";
    EXPECT_FALSE(phone->phoneButton->IsInteractable()) << "greyed out meanwhile";
    drive->onExitVehicle.Invoke();
    EXPECT_TRUE(phone->phoneButton->IsInteractable());
    phone->OnCheatPanelButtonClicked();
    EXPECT_TRUE(phone->Phone->activeSelf());
}

TEST_F(PhoneTest, KeysTypeUpToTenCharactersAndDeleteTheLast) {
    ASSERT_TRUE(ui::PressButton("HUD/PhoneButton"));
    Run(0.6f);
    for (const char* k : {"1", "2", "3"})
        ASSERT_TRUE(ui::PressButton(std::string("PhoneCanvas/Phone/Dial/Pad/") + k));
    EXPECT_EQ(pad->inputText, "123");
    EXPECT_EQ(pad->TxtCheatCode->text, "123");
    ASSERT_TRUE(ui::PressButton("PhoneCanvas/Phone/Dial/Pad/DEL"));
    EXPECT_EQ(pad->inputText, "12");
    // From the keyboard too: digits and Backspace.
    for (KeyCode k : {KeyCode::Alpha9, KeyCode::Alpha0, KeyCode::Backspace, KeyCode::Alpha7}) Tap(k);
    EXPECT_EQ(pad->inputText, "1297");
    // Four characters are in place, so of these eight fives six fit into the limit of ten and two
    // are dropped.
    for (int i = 0; i < 8; ++i) pad->OnNumberButtonClick("5");
    EXPECT_EQ(pad->inputText, "1297555555") << "the eleventh and later are dropped";
    // Eleven deletions for ten characters: the last one meets an empty text and must do no harm.
    for (int i = 0; i < 11; ++i) pad->OnClearButtonClick();
    EXPECT_EQ(pad->inputText, "");
    EXPECT_EQ(pad->TxtCheatCode->text, "");

    // Under another open panel the keys are that panel's.
    GameObject* menus = UiCanvas("Menus");
    // The order of 50 puts this canvas above the phone, which stays open underneath. The pad is
    // empty at this point, so a digit that slipped through would show.
    menus->GetComponent<Canvas>()->sortingOrder = 50;
    GameObject* menu = UiChild(menus, "Pause", {0, 0}, {1280, 720});
    menu->AddComponent<Image>();
    menu->AddComponent<ModalPanel>();
    Run(0.04f);
    Tap(KeyCode::Alpha4);
    EXPECT_EQ(pad->inputText, "");
}

TEST_F(PhoneTest, ACallShowsProcessingForASecondThenTheResultForThree) {
    ASSERT_TRUE(ui::PressButton("HUD/PhoneButton"));
    Run(0.6f);
    Tap(KeyCode::Alpha1);
    ASSERT_TRUE(ui::PressButton("PhoneCanvas/Phone/Dial/Call"));
    EXPECT_EQ(pad->inputText, "");
    EXPECT_FALSE(pad->gameObject()->activeSelf()) << "the keys give way";
    EXPECT_TRUE(phone->CheatProcessingText->activeSelf());
    EXPECT_FALSE(phone->PanelCheatName->activeSelf());
    // Just over a second, enough for the processing phase to end and the result to appear.
    Run(1.02f);
    EXPECT_TRUE(pad->gameObject()->activeSelf());
    EXPECT_FALSE(phone->CheatProcessingText->activeSelf());
    EXPECT_TRUE(phone->PanelCheatName->activeSelf());
    EXPECT_EQ(phone->TxtCheatName->text, "Incorrect Entry");
    EXPECT_EQ(phone->TxtCheatName->color, (Color{1, 0, 0, 1}));

    // A second result while the first shows: the first one's end takes the panel away early.
    Run(1);
    // Counted from the call, the first result appears at 1 s and ends at 4 s. This one starts at
    // about 2 s and appears at about 3 s, so on its own it would last until 6 s; the last check,
    // at about 4.1 s, already finds the panel gone.
    phone->HandleCheatPanel(true, "CHEAT ENABLED\nUNARMED");
    Run(1.02f);
    EXPECT_EQ(phone->TxtCheatName->text, "CHEAT ENABLED\nUNARMED");
    EXPECT_EQ(phone->TxtCheatName->color, (Color{0, 1, 0, 1}));
    Run(1.1f);
    EXPECT_FALSE(phone->PanelCheatName->activeSelf());
}

TEST_F(PhoneTest, TheListShowsEveryEntryAndVideoRowsOpenWebLinksOnly) {
    cheats->CheatCodeEntry = {{"2401", "Sedan"}, {"7261", "Toggle Zombie Shield"}};
    // One web link and one link to a local file. Both get a row with a video button, and the
    // difference shows only when the buttons are pressed.
    for (const char* link : {"https://example.com/cheats", "file:///etc/passwd"}) {
        CheatCodeEntry video("", "How to use the codes");
        video.showYoutubeButton = true;
        video.youtubeDescription = link;
        cheats->CheatCodeEntry.push_back(video);
    }
    std::vector<std::string> opened;
    // Takes the place of the real opener and records what reaches it, so no browser starts and a
    // link that is held back leaves no trace in the list.
    Links::SetOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ASSERT_TRUE(ui::PressButton("HUD/PhoneButton"));
    Run(0.6f);
    ASSERT_TRUE(ui::PressButton("PhoneCanvas/Phone/CodesTab"));
    EXPECT_FALSE(phone->DialPanel->activeSelf());
    EXPECT_TRUE(phone->CheatCodesButtonOutline->activeSelf());
    const auto& rows = phone->contentCheatSlot->children();
    ASSERT_EQ(rows.size(), 4u);
    const auto* first = rows[0]->gameObject()->GetComponent<CheatSlot>();
    EXPECT_EQ(first->codeText->text, "2401");
    EXPECT_EQ(first->titleText->text, "Sedan");
    EXPECT_TRUE(first->codeText->gameObject()->activeSelf());
    EXPECT_FALSE(first->youtubeButton->gameObject()->activeSelf());
    for (std::size_t i : {2u, 3u}) {
        const auto* video = rows[i]->gameObject()->GetComponent<CheatSlot>();
        EXPECT_FALSE(video->codeText->gameObject()->activeSelf()) << "a video row shows no code";
        EXPECT_TRUE(video->youtubeButton->gameObject()->activeSelf());
        video->youtubeButton->onClick.Invoke();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/cheats"}));

    // Back to the dial pad: the rows go, and opening the list again does not double them.
    ASSERT_TRUE(ui::PressButton("PhoneCanvas/Phone/DialTab"));
    // The old rows disappear with the next ticks, so the count is taken only after a short run.
    Run(0.04f);
    EXPECT_TRUE(phone->contentCheatSlot->children().empty());
    // Two calls with no tick between them: the second must still replace the rows of the first,
    // giving four and not eight.
    phone->CheatCodesButton();
    phone->CheatCodesButton();
    Run(0.04f);
    EXPECT_EQ(phone->contentCheatSlot->children().size(), 4u);
}

// Keyboard and controller (its d-pad and Y come in as the arrows and Return): once up, the phone's
// selection is on CALL, so Return calls what was typed; the arrows move the selection onto the keys.
TEST_F(PhoneTest, ReturnCallsAndTheArrowsReachTheKeys) {
    auto* nav = phone->Phone->AddComponent<PanelNavigation>();
    nav->firstSelected = call;
    ASSERT_TRUE(ui::PressButton("HUD/PhoneButton"));
    Run(0.6f);
    EXPECT_EQ(engine.Service<UiKeyboard>().selected(), call);
    // Typing a digit leaves the selection on CALL, so the Return that follows calls with 5 instead
    // of pressing a key of the pad.
    Tap(KeyCode::Alpha5);
    Tap(KeyCode::Return);
    EXPECT_TRUE(phone->CheatProcessingText->activeSelf()) << "called";
    EXPECT_EQ(cheats->cheatCode, "5");
    // The pad is hidden while a call is processed, so its keys can be selected only after that
    // second is over.
    Run(1.1f);
    Tap(KeyCode::UpArrow);
    const Selectable* key = engine.Service<UiKeyboard>().selected();
    ASSERT_NE(key, nullptr);
    ASSERT_NE(key, call);
    Tap(KeyCode::Return);
    // Only the length is checked, since which key the arrow reaches depends on the layout. The
    // call emptied the pad, so one character means that a digit key was pressed and not DEL.
    EXPECT_EQ(pad->inputText.size(), 1u) << "the selected key typed its digit";
}
