// What the window says when a document cannot be imported: for a damaged document, first in
// plain words what happened, then the file and the technical cause the reader gave.
#pragma once

#include <QString>
#include <string>

#include "ReadOutcome.h"

namespace vellora {

// The message for a failed import of path; technical is the reader's own message.
QString ImportFailureMessage(const QString& path, ReadError kind, const std::string& technical);

}  // namespace vellora
