// The About box.
#include "Quenmark/AboutDialog.h"

#include "ui_AboutDialog.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The version shown: product version, build series and build number.
const char* const ProductVersion = "1.1";
constexpr int BuildSeries = 0;
const char* const BuildNumber = "1015";

} // namespace

AboutDialog::AboutDialog(QWidget* parent, QString title, bool showDownloadAll)
    : QDialog(parent)
    , _ui(std::make_unique<Ui_AboutDialog>())
{
    _ui->setupUi(this);
    setStyleSheet(QStringLiteral("QDialog { background-color : white; color : white; }"));

    // A frameless box: only its own buttons and the image close it.
    Qt::WindowFlags flags = windowFlags();
    flags &= ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint | Qt::WindowMaximizeButtonHint
               | Qt::WindowMinimizeButtonHint | Qt::WindowSystemMenuHint);
    setWindowFlags(flags | Qt::FramelessWindowHint);
    setWindowTitle(title);

    _ui->_downloadAllProfilesButton->setVisible(showDownloadAll);
    // Return dismisses the box, as Escape does: a push button in a dialog would take the
    // default when it takes the focus, and the download button comes first.
    _ui->_downloadAllProfilesButton->setAutoDefault(false);
    _ui->_dialogButtonBox->button(QDialogButtonBox::Close)->setDefault(true);

    const QString version = QStringLiteral("%1.%2.%3")
                                .arg(QLatin1String(ProductVersion))
                                .arg(BuildSeries)
                                .arg(QLatin1String(BuildNumber));
    _ui->_copyrightLabel->setText(
        tr("Version %1 - %2").arg(version, tr("Copyright \u00a9 ORV. All rights reserved.")));

    connect(_ui->_dialogButtonBox, &QDialogButtonBox::accepted, this, &AboutDialog::OnCloseClicked);
    connect(_ui->_imageLabel, &ClickableLabel::clicked, this, &AboutDialog::OnCloseClicked);
    connect(_ui->_downloadAllProfilesButton, &QPushButton::clicked, this,
            &AboutDialog::OnDownloadAllProfilesButtonClicked);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::OnDownloadAllProfilesButtonClicked()
{
    accept();
    close();
}

void AboutDialog::OnCloseClicked()
{
    reject();
    close();
}
