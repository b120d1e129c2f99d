// The worker thread of one catalog load: it runs the load of the catalog that is its
// parent, so that the main thread stays free to process events meanwhile.
#pragma once

#include <QThread>

class ProfileCatalogInitWorkerThread : public QThread {
    Q_OBJECT

public:
    explicit ProfileCatalogInitWorkerThread(QObject* parent);

protected:
    void run() override;
};
