// The load on its worker thread: the main thread goes on processing events while the
// catalog opens many unlisted profile files, and the progress dialog, once it shows, can be
// closed without stopping the load; a worker thread that the system refuses leaves the
// load to the calling thread.
#include "ProfileCatalog.h"

#include "Faults.h"
#include "IsolatedFolders.h"
#include "ProfileCatalogFixture.h"

#include <QApplication>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace orv::test {
namespace {

class ProfileCatalogInitWorkerThreadTest : public testing::Test {
protected:
    // Profile files that no catalog lists: the load opens and validates every one of them.
    // Each copy ends in a comment of its own, so that no two files hold the same bytes and
    // each is read anew (the engine shares the document of a file read just before).
    void AddUnlistedProfiles(const QString& sample, int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("new-%1.vz4x").arg(i, 3, 10, QLatin1Char('0'));
            files.AddSampleProfile(sample, name);
            QFile file(files.ProfileFile(name));
            ASSERT_TRUE(file.open(QIODevice::Append)) << name.toStdString();
            file.write(QStringLiteral("<!-- copy %1 -->\n").arg(i).toUtf8());
        }
    }

    static QProgressDialog* LoadDialog()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String("profileCatalogProgressDialog"))
                return qobject_cast<QProgressDialog*>(widget);
        }
        return nullptr;
    }

    IsolatedFolders folders;
    ProfileCatalogFixture files{folders.Support()};
};

TEST_F(ProfileCatalogInitWorkerThreadTest, TheMainThreadProcessesEventsDuringTheLoad)
{
    constexpr int kFiles = 40;
    ProfileCatalog catalog(nullptr, nullptr);
    AddUnlistedProfiles(QStringLiteral("SeparateRGB.vz4x"), kFiles);

    // What the dialog was told last, as each timer tick sees it.
    int lastStep = 0;
    QList<int> stepsAtTicks;
    QObject context;
    QObject::connect(&catalog, &ProfileCatalog::progressValueChanged, &context, [&](int step) { lastStep = step; });
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &context, [&] { stepsAtTicks << lastStep; });
    timer.start(1);
    catalog.slotUpdateContent();
    timer.stop();

    EXPECT_EQ(catalog.GetRgbToCmykProfiles().size(), kFiles);
    // A tick between the first and the last opened file came while the worker was busy.
    const bool tickedDuringAdoption = std::any_of(stepsAtTicks.begin(), stepsAtTicks.end(),
                                                  [](int step) { return step > 3 && step < kFiles + 3; });
    EXPECT_TRUE(tickedDuringAdoption) << "timer ticks: " << stepsAtTicks.size();
}

TEST_F(ProfileCatalogInitWorkerThreadTest, ClosingTheDialogDoesNotStopTheLoad)
{
    // The dialog shows after a second: the largest sample takes longer to open.
    constexpr int kFiles = 100;
    AddUnlistedProfiles(QStringLiteral("Reseparation.vz4x"), kFiles);

    struct Seen {
        bool shown = false;
        QString title;
        QString label;
        int minimumWidth = 0;
        bool cancelButton = true;
        int maximum = 0;
    } seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QProgressDialog* dialog = LoadDialog();
        if (!dialog || !dialog->isVisible() || seen.shown)
            return;
        seen.shown = true;
        seen.title = dialog->windowTitle();
        seen.label = dialog->labelText();
        seen.minimumWidth = dialog->minimumWidth();
        seen.cancelButton = dialog->findChild<QPushButton*>() != nullptr;
        seen.maximum = dialog->maximum();
        // As its close button does.
        dialog->close();
    });
    poll.start(10);
    const ProfileCatalog catalog(nullptr, nullptr);
    poll.stop();

    ASSERT_TRUE(seen.shown) << "the dialog never showed: the load took less than a second";
    EXPECT_EQ(seen.title, QStringLiteral("Progress"));
    EXPECT_EQ(seen.label, QStringLiteral("Updating profile catalog ..."));
    EXPECT_EQ(seen.minimumWidth, 500);
    EXPECT_FALSE(seen.cancelButton);
    EXPECT_EQ(seen.maximum, kFiles + 3);
    EXPECT_EQ(catalog.GetReseparationProfiles().size(), kFiles) << "the load stopped with the dialog";
    EXPECT_EQ(LoadDialog(), nullptr) << "the dialog outlived the load";
}

// A worker thread that the system refuses never finishes: the load runs on the calling
// thread instead, completely, and leaves no thread object behind.
TEST_F(ProfileCatalogInitWorkerThreadTest, ARefusedThreadLeavesTheLoadToTheCallingThread)
{
    constexpr int kFiles = 3;
    AddUnlistedProfiles(QStringLiteral("SeparateRGB.vz4x"), kFiles);
    const ScopedFaults faults({0u});
    // The constructor's load must end for the test to go on.
    ProfileCatalog catalog(nullptr, nullptr);
    QList<bool> onThisThread;
    QObject::connect(&catalog, &ProfileCatalog::progressValueChanged, &catalog,
                     [&](int) { onThisThread << (QThread::currentThread() == catalog.thread()); }, Qt::DirectConnection);
    catalog.slotUpdateContent();
    EXPECT_EQ(catalog.GetRgbToCmykProfiles().size(), kFiles);
    EXPECT_TRUE(catalog.findChildren<QThread*>().isEmpty());
    EXPECT_FALSE(onThisThread.isEmpty());
    EXPECT_EQ(onThisThread.count(false), 0) << "the load ran on another thread";
}

} // namespace
} // namespace orv::test
