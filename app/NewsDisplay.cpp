/*
 * Opens the news window modally only after a successful fetch. Messages go to the balloon,
 * anchored at the centre of the News button.
 */
#include "NewsDisplay.h"

#include <QWidget>

#include "FNews.h"
#include "MessageBalloon.h"
#include "NewsCommands.h"
#include "ShownMessage.h"

namespace vellora {

void ShowNewsWindow(QWidget* parent, const OnlineContext& online,
                    std::vector<std::string>& NewsList) {
  // When the fetch gives nothing to show, no window opens.
  if (!FetchNewsToShow(online, NewsList)) return;
  TfrmNews news(online, NewsList, parent);
  news.exec();
}

QPoint NewsButtonAnchor(const QWidget& newsButton) {
  return newsButton.mapToGlobal(QPoint(newsButton.width() / 2, newsButton.height() / 2));
}

void ShowNewsMessage(MessageBalloon& balloon, const QWidget& newsButton, std::string_view Text) {
  balloon.ShowAt(NewsButtonAnchor(newsButton), ShownMessage(Text));
}

}  // namespace vellora
