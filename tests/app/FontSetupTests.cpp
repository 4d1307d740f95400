// The layout of the about box and the main window under other fonts than the machine's own:
// private fontconfig setups give Arial and sans-serif to Nimbus Sans (other metrics, as systems
// with the URW fonts resolve it) and to DejaVu Sans. The layout tests run again in a child run of
// this program under each setup, since fontconfig is read once per process.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace vellora::test {
namespace {

// A fontconfig file that keeps the system's setup and puts family first for Arial and for
// sans-serif.
QString WriteFontSetup(const QTemporaryDir& folder, const QString& family) {
  const QString path = folder.filePath(QStringLiteral("fonts.conf"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return QString();
  QString text =
      QStringLiteral(
          "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
          "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
          "  <cachedir>%1</cachedir>\n")
          .arg(folder.filePath(QStringLiteral("cache")));
  for (const char* alias : {"Arial", "sans-serif"}) {
    text += QStringLiteral(
                "  <match target=\"pattern\"><test name=\"family\" qual=\"any\"><string>%1"
                "</string></test><edit name=\"family\" mode=\"prepend\" binding=\"strong\">"
                "<string>%2</string></edit></match>\n")
                .arg(QLatin1String(alias), family);
  }
  text += QStringLiteral("</fontconfig>\n");
  file.write(text.toUtf8());
  return path;
}

void ExpectLayoutTestsPassUnder(const QString& family) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString config = WriteFontSetup(folder, family);
  ASSERT_FALSE(config.isEmpty());
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("FONTCONFIG_FILE"), config);
  env.insert(QStringLiteral("VELLORA_EXPECTED_ARIAL"), family);
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=FontSetupChild.*:AboutBox.*:WindowGeometry.*:"
                              "LayoutTest.*:NumericFieldWidth.*")});
  ASSERT_TRUE(child.waitForFinished(240000));
  const std::string output = QString::fromLocal8Bit(child.readAll()).toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
  EXPECT_EQ(output.find("[  FAILED  ]"), std::string::npos) << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

TEST(FontSetup, LayoutHoldsWhenArialIsNimbusSans) {
  ExpectLayoutTestsPassUnder(QStringLiteral("Nimbus Sans"));
}

TEST(FontSetup, LayoutHoldsWhenArialIsDejaVuSans) {
  ExpectLayoutTestsPassUnder(QStringLiteral("DejaVu Sans"));
}

// In the child: the setup took effect (a missing font would make the run prove nothing).
TEST(FontSetupChild, ArialAndSansSerifResolveToTheSetUpFont) {
  const QString expected = qEnvironmentVariable("VELLORA_EXPECTED_ARIAL");
  if (expected.isEmpty()) GTEST_SKIP() << "runs in a font setup child only";
  // Qt names the foundry after the family where several have it: "Nimbus Sans [urw]".
  const QString arial = QFontInfo(QFont(QStringLiteral("Arial"))).family();
  EXPECT_TRUE(arial.startsWith(expected))
      << arial.toStdString() << ": is the font installed (scripts/bootstrap)?";
  QFont sans;
  sans.setStyleHint(QFont::SansSerif);
  sans.setFamily(QStringLiteral("sans-serif"));
  EXPECT_TRUE(QFontInfo(sans).family().startsWith(expected))
      << QFontInfo(sans).family().toStdString();
}

}  // namespace
}  // namespace vellora::test
