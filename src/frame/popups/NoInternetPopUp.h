#pragma once
// The same dialog as the option popup, as a plain component a caller references, so that a second dialog
// can stand beside the option popup.
#include "frame/popups/OptionDialog.h"

namespace game {

class NoInternetPopUp : public OptionDialog<platform::Component> {
public:
    static void Fields(platform::FieldList<NoInternetPopUp>& f) { DialogFields(f); }
};

}  // namespace game
