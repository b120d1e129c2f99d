// AboutDialog and ClickableLabel: the box as its user meets it, while modal: its form,
// the caller's title, which buttons it offers and how each way of leaving it ends.
#include "Quenmark/AboutDialog.h"
#include "Quenmark/ClickableLabel.h"

#include "ModalBoxes.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using ::testing::StartsWith;

namespace {

// Inspects an AboutDialog without showing it, then runs it modally with exec while a ModalBoxes
// helper answers it. The answer has to be set up before exec, which returns only once the box has
// closed. Afterwards the helper's record tells which boxes appeared and with what title and
// buttons. Only the download button accepts the dialog; Close, a click on the image and the
// dismissing keys reject it. ClickableLabel, the image's class, is also tested by itself.
TEST(AboutDialogForm, HoldsTheImageTheVersionAndTheButtonsAtItsFixedSize)
{
    AboutDialog box(nullptr, QStringLiteral("ORV Dravelin"), true);
    EXPECT_EQ(box.objectName(), QStringLiteral("AboutDialog"));
    // Equal minimum and maximum sizes are what make the box impossible to resize.
    EXPECT_EQ(box.minimumSize(), QSize(578, 450));
    EXPECT_EQ(box.maximumSize(), QSize(578, 450));
    EXPECT_FALSE(box.windowIcon().isNull());
    EXPECT_TRUE(box.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));

    auto* image = box.findChild<ClickableLabel*>(QStringLiteral("_imageLabel"));
    // The child is looked up by its object name, so renaming it in the dialog breaks this test.
    // Without the assertion the lines below would use a null pointer.
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(image->hasScaledContents());
    EXPECT_EQ(image->frameShape(), QFrame::Box);
    EXPECT_EQ(image->frameShadow(), QFrame::Plain);
    EXPECT_TRUE(image->text().isEmpty());

    auto* version = box.findChild<QLabel*>(QStringLiteral("_copyrightLabel"));
    ASSERT_NE(version, nullptr);
    EXPECT_THAT(version->text().toStdString(), StartsWith("Version 1.1.0.1015 - "));
    EXPECT_EQ(version->alignment(), Qt::AlignCenter);

    auto* download = box.findChild<QPushButton*>(QStringLiteral("_downloadAllProfilesButton"));
    ASSERT_NE(download, nullptr);
    EXPECT_EQ(download->text(), QStringLiteral("Download All Profiles"));
    auto* buttons = box.findChild<QDialogButtonBox*>(QStringLiteral("_dialogButtonBox"));
    ASSERT_NE(buttons, nullptr);
    // The download button is offered as well but is not a standard button, so only Close is
    // listed.
    EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Close);
}

// Each way out of the box, with and without the download button.
struct AboutCase {
    const char* name;
    bool showDownloadAll;
    std::vector<std::string> buttons;
    // Tells the helper how to answer the box. It is called before the box exists, so it can only
    // register the action.
    std::function<void(orv::test::ModalBoxes&)> answer;
    // The value exec must return, Accepted or Rejected.
    int result;
};

// Takes the box as a QWidget so that ModalBoxes can call it on whatever box is open. It returns
// void, which ASSERT_NE requires.
void ClickTheImage(QWidget& box)
{
    auto* image = box.findChild<ClickableLabel*>(QStringLiteral("_imageLabel"));
    ASSERT_NE(image, nullptr);
    // Clicks away from the centre, since the image as a whole should react and not just its
    // middle.
    QTest::mouseClick(image, Qt::LeftButton, {}, QPoint(image->width() / 4, image->height() / 3));
}

TEST(AboutDialogWhileModal, EndsAsEachButtonOrTheImageSays)
{
    const std::vector<std::string> both = {"Download All Profiles", "Close"};
    const AboutCase cases[] = {
        {"Close, without download", false, {"Close"}, [](auto& boxes) { boxes.Press("Close"); }, QDialog::Rejected},
        {"Close, with download", true, both, [](auto& boxes) { boxes.Press("Close"); }, QDialog::Rejected},
        {"download", true, both, [](auto& boxes) { boxes.Press("Download All Profiles"); }, QDialog::Accepted},
        {"image, without download", false, {"Close"}, [](auto& boxes) { boxes.Run(ClickTheImage); },
         QDialog::Rejected},
        {"image, with download", true, both, [](auto& boxes) { boxes.Run(ClickTheImage); }, QDialog::Rejected},
    };
    for (const AboutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new helper for each case keeps earlier boxes out of Met, so exactly one entry is
        // expected below.
        orv::test::ModalBoxes boxes;
        c.answer(boxes);
        AboutDialog box(nullptr, QStringLiteral("Caller's Title"), c.showDownloadAll);
        EXPECT_EQ(box.exec(), c.result);
        EXPECT_FALSE(box.isVisible());
        // Must hold before element 0 is read.
        ASSERT_EQ(boxes.Met().size(), 1u);
        EXPECT_EQ(boxes.Met()[0].kind, "AboutDialog");
        EXPECT_EQ(boxes.Met()[0].title, "Caller's Title");
        // The order counts too: the download button comes before Close.
        EXPECT_EQ(boxes.Met()[0].buttons, c.buttons);
    }
}

// The keys that dismiss a box close it as Close does: Close is the default button and has
// the focus, though "Download All Profiles" comes first.
TEST(AboutDialogWhileModal, ReturnAndEscapeCloseItWithoutDownloading)
{
    const struct {
        const char* name;
        Qt::Key key;
    } keys[] = {{"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Escape", Qt::Key_Escape}};
    // Two layouts with three keys each give six rounds.
    for (const bool showDownloadAll : {true, false}) {
        for (const auto& key : keys) {
            SCOPED_TRACE(std::string(key.name) + (showDownloadAll ? ", with download" : ", without download"));
            orv::test::ModalBoxes boxes;
            // Runs while exec is waiting. Capturing key by reference is fine because the table row
            // outlives the exec call in this round.
            boxes.Run([&key](QWidget& box) {
                // The box's focus widget, which takes the keys once the window is active.
                QWidget* focus = box.focusWidget();
                ASSERT_NE(focus, nullptr);
                EXPECT_EQ(focus, box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close));
                QTest::keyClick(focus, key.key);
            });
            AboutDialog box(nullptr, QStringLiteral("ORV Dravelin"), showDownloadAll);
            // The result tells the buttons apart: had Return pressed the download button, it would
            // be Accepted.
            EXPECT_EQ(box.exec(), QDialog::Rejected);
            EXPECT_FALSE(box.isVisible());
            EXPECT_EQ(boxes.Met().size(), 1u) << "the key left the box open";
        }
    }
}

TEST(ClickableLabel, ReportsEveryPressAsOneClick)
{
    ClickableLabel label(nullptr);
    EXPECT_TRUE(label.text().isEmpty());
    // Makes the label large enough for the point (30, 5) pressed below to lie inside it.
    label.resize(40, 20);
    QSignalSpy clicks(&label, &ClickableLabel::clicked);
    // The signal is sent on the press already, without waiting for the release.
    QTest::mousePress(&label, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    // The release must not add a second click.
    QTest::mouseRelease(&label, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    // Other mouse buttons count as well, so the total rises to 2.
    QTest::mousePress(&label, Qt::RightButton, {}, QPoint(30, 5));
    EXPECT_EQ(clicks.count(), 2);
}

} // namespace
