// The app's lifecycle on a desktop: the window's minimise and restore are all there is.
#include "platform/services/app_lifecycle.hpp"

namespace st {

void prepare_app_lifecycle() {}

}  // namespace st
