// Test entry of the brand module: a core application object, which the settings and skin readers'
// text decoding expects; the brand module draws nothing.
#include <gtest/gtest.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QCoreApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
