// lexra: the dictionary's main window, in the current working directory,
// where it finds its data files, the user's word files, "Lexra.ini" and
// "lexra.txt". Takes no arguments; exits with 0 when the window has closed.
#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "app/main_window.h"
#include "app/platform_choice.h"
#include "skin/qt/desktop.h"

int main(int argc, char** argv) {
  if (const auto platform = lexra::PreferredQtPlatform(lexra::CurrentPlatformEnvironment())) {
    ::setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lexra"));

  lexra::SystemDesktop desktop;
  lexra::MainWindow window(desktop, {std::filesystem::current_path(), nullptr});
  window.show();
  QApplication::exec();
  return 0;
}
