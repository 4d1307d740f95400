// The readers linked in directly (the tests call the tool's functions in their own process).
#include "CompareReaders.h"
#include "CompareReadersImpl.h"

namespace vellora {

ReadOutcome<const CompareReaders*> LoadCompareReaders() {
  return ReadOutcome<const CompareReaders*>::Success(&CompareReadersImplementation());
}

}  // namespace vellora
