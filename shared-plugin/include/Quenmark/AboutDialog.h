// The About box of the suite: its splash image, the version and copyright line, and the
// buttons "Download All Profiles" (accepts, so that the caller downloads every outdated
// profile) and Close. A click on the image closes it as Close does.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QDialog>
#include <QString>

#include <memory>

class Ui_AboutDialog;

class QUENMARK_EXPORT AboutDialog : public QDialog {
    Q_OBJECT

public:
    // The caller's title replaces the form's; without showDownloadAll only Close remains.
    // Close is the default button.
    AboutDialog(QWidget* parent, QString title, bool showDownloadAll);
    ~AboutDialog() override;

private slots:
    void OnDownloadAllProfilesButtonClicked();
    void OnCloseClicked();

private:
    std::unique_ptr<Ui_AboutDialog> _ui;
};
