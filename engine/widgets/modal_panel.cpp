#include "engine/widgets/modal_panel.h"

#include "engine/core/reflect.h"
#include "engine/input/cursor.h"

namespace engine {

void ModalPanel::Reflect(TypeBuilder<ModalPanel>&) {}

void ModalPanel::OnEnable() { Hold(true); }
void ModalPanel::OnDisable() { Hold(false); }
void ModalPanel::OnDestroy() { Hold(false); }

void ModalPanel::Hold(bool on) {
  if (on == holding_) return;
  holding_ = on;
  if (on) Cursor::HoldFree();
  else Cursor::ReleaseFree();
}

}  // namespace engine
