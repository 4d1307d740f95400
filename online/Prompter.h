// How the online services reach the user: the modal messages they show, behind a small interface
// that the main window provides with real message boxes and tests answer (OK or Cancel) to read
// the exact texts. Nothing here draws: the online services link no widgets.
#pragma once

#include <string>
#include <string_view>

namespace vellora {

class Prompter {
 public:
  enum class Answer { Ok, Cancel };

  virtual ~Prompter() = default;
  // Texts are 8-bit Windows-1252, decoded only for display.
  // A warning box with the button OK.
  virtual void Warning(std::string_view text) = 0;
  // An information box with the button OK.
  virtual void Information(std::string_view text) = 0;
  // An information box with the buttons OK and Cancel.
  virtual Answer Question(std::string_view text) = 0;
  // A warning that address (UTF-8) could not be opened, worded by UnopenedAddressText; the user
  // can select and copy its text, address included.
  virtual void UnopenedAddress(const std::string& address) = 0;
};

// Used when no window gives a prompter: each message becomes one line on standard error, so none
// is lost, and every question is answered Cancel, which leaves everything as it was.
class StandardErrorPrompter final : public Prompter {
 public:
  void Warning(std::string_view text) override;
  void Information(std::string_view text) override;
  Answer Question(std::string_view text) override;
  void UnopenedAddress(const std::string& address) override;
};

}  // namespace vellora
