// The window's side of the online services' messages: real modal message boxes with the
// application's name as their title.
#pragma once

#include <string>
#include <string_view>

#include "Prompter.h"

class QWidget;

namespace vellora {

class MessageBoxPrompter final : public Prompter {
 public:
  // parent nullptr: the application's active window.
  explicit MessageBoxPrompter(QWidget* parent = nullptr) : parent_(parent) {}
  void Warning(std::string_view text) override;
  void Information(std::string_view text) override;
  Answer Question(std::string_view text) override;
  void UnopenedAddress(const std::string& address) override;

 private:
  QWidget* Parent() const;
  QWidget* parent_;
};

// Shows over parent the warning that address could not be opened; the user can select and copy
// its text, address included.
void TellUnopenedAddress(QWidget* parent, const std::string& address);

}  // namespace vellora
