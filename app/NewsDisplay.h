// What the News button and the start-up check show: the modal news window over the main window
// and the new-message balloon pointing at the News button.
#pragma once

#include <QPoint>
#include <string>
#include <string_view>
#include <vector>

#include "OnlineContext.h"

class QWidget;

namespace vellora {

class MessageBalloon;

// btnNewsClick: clears NewsList, fetches the list for the active news level and shows the
// modal news window over parent; otherwise tells the user there is no news.
void ShowNewsWindow(QWidget* parent, const OnlineContext& online,
                    std::vector<std::string>& NewsList);

// The screen point the balloon points at: the centre of the News button.
QPoint NewsButtonAnchor(const QWidget& newsButton);

// ShowNewsMessage: shows Text (8-bit) in the balloon pointing at the News button.
void ShowNewsMessage(MessageBalloon& balloon, const QWidget& newsButton, std::string_view Text);

}  // namespace vellora
