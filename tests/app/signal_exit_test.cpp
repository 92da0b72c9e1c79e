// A real editor process ended by SIGTERM (a logout, `kill`): it exits with 0, its unsaved
// design is in the recovery copy, and its control socket and its instance lock are gone.
// At its start it removed the socket that an editor killed earlier had left.
#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QTemporaryDir>

#include "app/instance_lock.h"
#include "app/recovery_files.h"
#include "app_test_support.h"
#include "core/param_access.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/local_socket.h"
#include "plugins/client/control_client.h"
#include "storage/document_reader.h"

namespace app {
namespace {

TEST(EditorProcess, SigtermKeepsTheUnsavedDesignAndLeavesNothingBehind) {
  QTemporaryDir settings;
  QTemporaryDir runtime;
  ASSERT_TRUE(settings.isValid() && runtime.isValid());
  // Only the signal writes the copy: the interval is far away.
  apptest::WriteAll(settings.filePath(QStringLiteral("Pivarel.ini")), "[Recovery]\nSeconds=3600\n");
  const QString sockets = runtime.filePath(QStringLiteral("pivarel"));
  ASSERT_EQ(platform::MakePrivateFolder(QFile::encodeName(sockets).toStdString()), "");
  const std::string stale = QFile::encodeName(sockets).toStdString() + "/ctl-4194305";  // no such process
  const platform::Listening left = platform::ListenAt(stale, 1);
  ASSERT_GE(left.socket, 0);
  platform::CloseSocket(left.socket);  // its file stays, as after a kill -9

  QProcess editor;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("PIVAREL_SETTINGS_DIR"), settings.path());
  env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  editor.setProcessEnvironment(env);
  editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  editor.start(QStringLiteral(PIVAREL_BINARY_DIR "/bin/pivarel"), {});
  ASSERT_TRUE(editor.waitForStarted(30000));
  const qint64 pid = editor.processId();
  const QString socket = sockets + QStringLiteral("/ctl-") + QString::number(pid);
  const std::string socketBytes = QFile::encodeName(socket).toStdString();
  ASSERT_TRUE(apptest::WaitUntil([&] { return platform::KindOf(socketBytes) == platform::PathKind::kSocket; },
                                 120000))
      << "the editor never listened";
  EXPECT_EQ(platform::KindOf(stale), platform::PathKind::kMissing)
      << "the stale socket was removed at start-up";

  client::ControlClient plugin;
  ASSERT_TRUE(plugin.ConnectTo(socketBytes)) << plugin.LastError();
  ASSERT_TRUE(plugin.Send("PivarelCtl:SetValue Layer2.Zoom1=77"));
  EXPECT_EQ(plugin.Caption().value_or(""), "Pivarel - []*");

  ::kill(static_cast<pid_t>(pid), SIGTERM);
  ASSERT_TRUE(editor.waitForFinished(120000));
  EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(editor.exitCode(), 0);

  EXPECT_EQ(platform::KindOf(socketBytes), platform::PathKind::kMissing);
  platform::SharedLockFile lock(QFile::encodeName(InstanceLockPath(settings.path())).toStdString());
  EXPECT_TRUE(lock.TryAlone()) << "the instance lock was let go";

  const std::vector<OrphanedCopy> copies = OrphanedCopies(RecoveryFolder(settings.path()));
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].owner.process, pid);
  EXPECT_TRUE(copies[0].originalPath.isEmpty());
  core::RecordingPrompt quiet;
  core::Document recovered;
  recovered.prompt = &quiet;
  const storage::Folders folders = storage::FoldersUnder(settings.path());
  ASSERT_EQ(storage::OpenDocument(recovered, copies[0].files.copy, false, folders),
            storage::OpenResult::Opened);
  EXPECT_EQ(core::GetValue(recovered, u"Layer2.Zoom1").value_or(QString()), QStringLiteral("77.00"));
}

}  // namespace
}  // namespace app
