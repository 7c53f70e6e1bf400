#include "engine/blocks/QfFilterPaulKellett.h"

namespace Quillfen {

void QfFilterPaulKellett::Reset() {
  for (double& s : stage) s = 0.0;
  for (double& s : stageInput) s = 0.0;
}

}  // namespace Quillfen
