#include "app/editor_main.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QWindow>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

#include "app/command_line.h"
#include "app/editor_control.h"
#include "app/editor_settings.h"
#include "app/instance_lock.h"
#include "app/job_runner.h"
#include "app/language_ids.h"
#include "app/main_window.h"
#include "app/program_resources.h"
#include "app/recovery_files.h"
#include "app/recovery_keeper.h"
#include "app/recovery_offer.h"
#include "app/settings_store.h"
#include "app/tool_windows/window_placement.h"
#include "app/working_folder_cleanup.h"
#include "core/document.h"
#include "core/edit_guard.h"
#include "platform/termination_signals.h"
#include "render/primitives/glyph_history.h"
#include "render/primitives/texture_list.h"
#include "storage/file_name_bytes.h"
#include "storage/folders.h"
#include "storage/font_list.h"

namespace app {

namespace {

QString PictureFolder() {
  const QString root = qEnvironmentVariable("PIVAREL_SETTINGS_DIR");
  if (!root.isEmpty()) return QDir::cleanPath(root + QStringLiteral("/Pictures"));
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return pictures.isEmpty() ? QDir::homePath() : pictures;
}

}  // namespace

int RunEditor(int argc, char** argv) {
  // Help and version are printed before anything needs a display.
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  switch (FindInfoRequest(arguments)) {
    case InfoRequest::kHelp:
      std::fputs(EditorHelpText().toLocal8Bit().constData(), stdout);
      return 0;
    case InfoRequest::kVersion:
      std::printf("pivarel %s\n", PIVAREL_VERSION);
      return 0;
    case InfoRequest::kNone:
      break;
  }

  render::DrawGlyphsWithoutHistory();
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pivarel"));
  // Lets the desktop match the windows to the installed entry and its icon; on X11 the
  // entry's StartupWMClass names the class of WM_CLASS, the application's name.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.ostrel.Pivarel"));
  QApplication::setWindowIcon(ApplicationIcon(QCoreApplication::applicationDirPath()));
  // Numbers are read and written with "." whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  QLocale::setDefault(QLocale::c());

  EditorContext context;
  // The arguments the application object left (it takes its own options away), with
  // names that are not UTF-8 kept as the system gives them.
  QStringList rest;
  for (int i = 1; i < argc; ++i) rest << storage::DecodeFileName(argv[i]);
  context.startup = ScanCommandLine(JoinArguments(rest), QDir::currentPath());
  const int languageId = context.startup.languageId.value_or(LanguageIdForLocale(QLocale::system()));

  context.folders = storage::DefaultFolders();
  storage::CreateFolders(context.folders);
  InstanceLock instance(context.folders.settings);
  context.settingsFile = context.folders.SettingsFile();
  context.language.Load(FindLanguageFile(languageId));
  SettingsStore store;
  store.Load(context.settingsFile);
  context.settings = ReadEditorSettings(store, FolderDefaults{context.folders.data, PictureFolder()});
  QDir().mkpath(context.settings.dataFolder);
  QDir::setCurrent(context.settings.dataFolder);
  context.folders.data = context.settings.dataFolder;
  context.textures =
      std::make_shared<core::TextureList>(render::BuildTextureList(context.folders.builtinTexture));
  context.fontList = storage::FontListNames();

  int code = 1;
  {
    core::Document doc;
    // This editor's recovery copy, and the copies of editors that ended without saving,
    // offered before the design of the command line is opened.
    const QString recoveryFolder = RecoveryFolder(context.folders.settings);
    RecoveryKeeper keeper(doc, context.folders, RecoveryFiles::Of(recoveryFolder, RecoveryOwner::Current()),
                          int64_t{context.settings.recoverySeconds} * 1000);
    std::unique_ptr<MainWindow> window;
    context.atStart = [&] { OfferRecovery(*window, keeper, recoveryFolder); };
    try {
      // The render thread must not touch the design before the window is complete.
      const core::DocumentLock lock(doc);
      window = std::make_unique<MainWindow>(context, doc);
      const WindowLayout& w = context.settings.window;
      // Fitted to a screen's available area: a layout saved on a larger screen or at a
      // smaller scale keeps its title bar and its buttons reachable. (The frame is not
      // known before the window is shown.)
      window->setGeometry(tool_windows::FitToScreens(QRect(w.x, w.y, w.width, w.height), QMargins(),
                                                     tool_windows::AvailableScreens()));
      window->winId();  // makes the native window
      if (window->windowHandle() == nullptr || window->windowHandle()->handle() == nullptr) {
        std::fprintf(stderr, "pivarel: the main window could not be created\n");
        window.reset();
      } else if (w.zoom != 0) {
        window->showMaximized();
      } else {
        window->show();
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "pivarel: the main window could not be created: %s\n", e.what());
      window.reset();
    }
    if (window) {
      // The control socket and the plug-ins: the editor works on without them.
      EditorControl control(*window, context.settings, QCoreApplication::applicationDirPath());
      QString error;
      if (!control.Listen(QString(), &error)) {
        std::fprintf(stderr, "pivarel: no control socket: %s\n", error.toLocal8Bit().constData());
      }
      QObject::connect(&window->Jobs(), &JobRunner::busyChanged, &keeper,
                       [&keeper](bool busy) { keeper.SetHeld(busy); });
      // A logout, kill or Ctrl+C: the unsaved design goes into the recovery copy, the
      // socket and the instance lock go, and the editor ends with 0 at once, whatever
      // dialog is open (nothing of the window's own closing runs, so nothing can ask).
      platform::TerminationSignals termination;
      std::optional<QSocketNotifier> signalled;
      if (termination.Installed()) {
        signalled.emplace(termination.Descriptor(), QSocketNotifier::Read);
        QObject::connect(&*signalled, &QSocketNotifier::activated, [&] {
          signalled->setEnabled(false);
          termination.Take();
          keeper.WriteNow();
          window->Shutdown();
          control.Server().Close();
          CleanUpIfLastEditor(instance, context.folders);
          std::fflush(nullptr);
          std::_Exit(0);
        });
      }
      code = QApplication::exec();
      window->Shutdown();
      keeper.Forget();
    }
  }
  // Only the last editor to exit cleans the working folders that all of them share.
  CleanUpIfLastEditor(instance, context.folders);
  return code;
}

}  // namespace app
