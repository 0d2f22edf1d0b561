// Registration of the dialog components, whose code lives in their headers.
#include "frame/popups/NoInternetPopUp.h"
#include "frame/popups/OptionPopUp.h"
#include "platform/data/ComponentRegistry.h"

namespace game {

CD_COMPONENT(OptionPopUp);
CD_COMPONENT(NoInternetPopUp);

}  // namespace game
