// The programs' Qt Widgets UIs under the offscreen platform, driven with Qt Test's key
// and mouse events while the dialog's own event loop runs, as it does in the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "plugins/axiswap/axiswap_widgets.h"
#include "plugins/posarium/posarium_widgets.h"

namespace plugin_programs {
namespace {

// Calls act with the modal window once it shows (from inside its event loop). A window
// that act leaves open is closed after a while, so that a failing case cannot hang.
void WhenShown(const std::function<void(QWidget*)>& act) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    modal->activateWindow();  // as a window manager would
    EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
    act(modal);
    QTimer::singleShot(5000, modal, [modal] {
      ADD_FAILURE() << "the window is still open";
      modal->close();
    });
  });
  poll->start(10);
}

QStringList Labels(QWidget* w) {
  QStringList out;
  for (QLabel* label : w->findChildren<QLabel*>()) out << label->text();
  return out;
}

QLineEdit* EditOf(QWidget* dialog, const char* name) {
  return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
}

TEST(PosariumWidgets, TheDialogShowsTheSizeAndEndsOnlyWithOk) {
  struct Case {
    const char* name;
    std::function<void(QWidget*)> act;
    std::optional<posarium::DialogFields> answer;
  } cases[] = {
      {"typed, then Return",
       [](QWidget* d) {
         QLineEdit* width = EditOf(d, "width");
         ASSERT_TRUE(width->hasFocus());
         QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClicks(width, "128");
         QTest::keyClick(width, Qt::Key_Tab);  // into the height, its text selected
         QTest::keyClicks(EditOf(d, "height"), "16");
         QTest::keyClick(EditOf(d, "height"), Qt::Key_Return);
       },
       posarium::DialogFields{"128", "16", "0", "0"}},
      {"the offset, then OK clicked",
       [](QWidget* d) {
         EditOf(d, "shiftX")->setText(QStringLiteral("-8"));
         EditOf(d, "shiftY")->setText(QStringLiteral("abc"));
         auto* buttons = d->findChild<QDialogButtonBox*>();
         QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
       },
       posarium::DialogFields{"64", "32", "-8", "abc"}},
      {"Escape",
       [](QWidget* d) {
         QTest::keyClicks(EditOf(d, "width"), "9");
         QTest::keyClick(EditOf(d, "width"), Qt::Key_Escape);
       },
       std::nullopt},
      {"Cancel",
       [](QWidget* d) {
         QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                           Qt::LeftButton);
       },
       std::nullopt},
      {"the close box", [](QWidget* d) { d->close(); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool shown = false;
    WhenShown([&](QWidget* d) {
      shown = true;
      EXPECT_EQ(d->windowTitle(), QStringLiteral("Posarium"));
      EXPECT_EQ(d->parentWidget(), nullptr);
      EXPECT_EQ(Labels(d), (QStringList{"Bitmap Size:", "Pix", "Offset:", "Pix"}));
      EXPECT_EQ(EditOf(d, "width")->text(), QStringLiteral("64"));
      EXPECT_EQ(EditOf(d, "height")->text(), QStringLiteral("32"));
      EXPECT_EQ(EditOf(d, "shiftX")->text(), QStringLiteral("0"));
      EXPECT_EQ(EditOf(d, "shiftY")->text(), QStringLiteral("0"));
      c.act(d);
    });
    posarium::WidgetsUi ui;
    EXPECT_EQ(ui.AskLayout({"64", "32", "0", "0"}), c.answer);
    EXPECT_TRUE(shown);
  }
}

TEST(AxiswapWidgets, TheConfirmationBox) {
  struct Case {
    const char* name;
    std::function<void(QWidget*)> act;
    bool ok;
  } cases[] = {
      {"Return", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }, true},
      {"OK clicked",
       [](QWidget* box) {
         QTest::mouseClick(static_cast<QMessageBox*>(box)->button(QMessageBox::Ok), Qt::LeftButton);
       },
       true},
      {"Escape", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
      {"the close box", [](QWidget* box) { box->close(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WhenShown([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), QStringLiteral("Axiswap"));
      EXPECT_EQ(box->text(), QString::fromLatin1(axiswap::kConfirmText));
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
      c.act(box);
    });
    axiswap::WidgetsUi ui;
    EXPECT_EQ(ui.Confirm(axiswap::kConfirmText), c.ok);
  }
}

TEST(PluginWidgets, MessageBoxesCarryTheProgramsName) {
  struct Case {
    const char* caption;
    std::function<void(const std::string&, bool)> show;
  } cases[] = {
      {"Posarium", [](const std::string& t, bool p) { posarium::WidgetsUi().ShowMessage(t, p); }},
      {"Axiswap", [](const std::string& t, bool p) { axiswap::WidgetsUi().ShowMessage(t, p); }},
  };
  for (const Case& c : cases) {
    for (const bool problem : {false, true}) {
      SCOPED_TRACE(std::string(c.caption) + (problem ? " problem" : ""));
      WhenShown([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(box->text(),
                  problem ? QStringLiteral("Pivarel could not be reached.") : QStringLiteral("Finished"));
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->icon(), problem ? QMessageBox::Warning : QMessageBox::NoIcon);
        QTest::keyClick(box, Qt::Key_Return);
      });
      c.show(problem ? "Pivarel could not be reached." : "Finished", problem);
    }
  }
}

}  // namespace
}  // namespace plugin_programs
