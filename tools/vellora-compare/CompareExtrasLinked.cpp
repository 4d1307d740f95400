// The extras linked in directly (the tests call the tool's functions in their own process).
#include "CompareExtras.h"
#include "CompareExtrasImpl.h"

namespace vellora {

ReadOutcome<const CompareExtras*> LoadCompareExtras() {
  return ReadOutcome<const CompareExtras*>::Success(&CompareExtrasImplementation());
}

}  // namespace vellora
