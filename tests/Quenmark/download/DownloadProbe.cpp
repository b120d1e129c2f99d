// Runs one download in a process of its own, so that a test can kill it halfway:
//   QuenmarkDownloadProbe KEY LOCAL_PATH PROXY_PORT
// The support folder, settings store and secret key come from the test's environment;
// the exit code is the download's result.
#include "Quenmark/AwsBucketDownloader.h"

#include <QCoreApplication>
#include <QNetworkProxy>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return 2;
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), arguments[3].toUShort()));
    AwsBucketDownloader downloader(nullptr);
    return downloader.Download(arguments[1], arguments[2], false, nullptr);
}
