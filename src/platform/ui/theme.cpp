/*
 * Serves one shared, read-only Theme, built on the first Get call.
 */
#include "platform/ui/theme.h"

namespace eng::ui {

const Theme& Theme::Get() {
  static const Theme theme;
  return theme;
}

}  // namespace eng::ui
