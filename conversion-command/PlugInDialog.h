// The conversion dialog: the user picks the source ICC profile, a destination (a catalog
// profile under one of four kinds, or a custom profile file) and the conversion options
// for one run of the command. The last choice is remembered for the next dialog while the
// plug-in stays loaded, the custom-profile file and its folder in the settings.
#pragma once

#include "ScriptingParameters.h"
#include "ui_PlugInDialog.h"

#include "Quenmark/Vz4ProfileInfo.h"

#include <QDialog>
#include <QList>
#include <QString>

class ProfileCatalog;
class QComboBox;
class QRadioButton;

class PlugInDialog : public QDialog {
    Q_OBJECT

public:
    // Without a catalog every list stays empty.
    PlugInDialog(QWidget* parent, ProfileCatalog* catalog, QString documentIccName, ScriptingParameters parameters,
                 bool isRgbImage, bool allLayersSelected);
    ~PlugInDialog() override;

    // The chosen conversion profile; a default record when nothing is chosen.
    Vz4ProfileInfo GetConversionValue() const;
    bool ShouldReplaceAssignedIccProfile() const;
    bool ShouldProcessHiddenLayers() const;
    bool ShouldProcessLockedLayers() const;
    bool ShouldApplyToProofColors() const;
    bool IsCustomProfile() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void OnSourceSpaceComboIndexChanged(int index);
    void OnDestinationRadioButtonClicked();
    void OnCustomProfileGroupBoxClicked(bool isChecked = false);
    void OnCustomProfileSelectButtonClicked();
    void OnOkClicked();
    void OnCancelClicked();

private:
    using ProfileList = QList<Vz4ProfileInfo>;
    using ProfileGetter = const ProfileList& (ProfileCatalog::*)() const;

    // One destination kind: its radio button, its combo and the catalog list behind it.
    struct Destination {
        QRadioButton* radio;
        QComboBox* combo;
        ProfileGetter profiles;
    };
    enum DestinationMode { ModeCustom = -1, ModeRgb = 0, ModeCmyk = 1, ModeReseparation = 2, ModeTessavor = 3 };
    static constexpr int DestinationCount = 4;

    void SetupIccProfileCombo();
    void SetupDestinationUI();
    void SetupDestinationCombo(QComboBox* combo, const ProfileList& profiles);
    QString GetSelectedSourceIccProfile() const;
    void ConnectSignalAndSlots();
    void UpdateUI();
    void UpdateDestinationRadioButtons();
    void UpdateDestinationComboBoxes();
    void UpdateDefaultReplaceIccUI();
    void ShowCustomProfileMessage(const QString& icon, const QString& message);
    QString CustomProfileError() const;
    void SetLastUsedMode();
    void UpdateLastUsedState();
    void SetLastCustomProfile();
    void ReadSettings();
    void WriteSettings();

    // The destinations in the order RGB, CMYK, Reseparation, Tessavor.
    Destination DestinationAt(int mode) const;
    // The catalog's list, or an empty one without a catalog.
    const ProfileList& Profiles(ProfileGetter getter) const;

    Ui_PlugInDialogClass _ui;
    ProfileCatalog* _catalog;
    Vz4ProfileInfo _customProfile;
    QString _documentIccName;
    QString _openDialogPath;
    bool _isRgbImage;
    bool _allLayersSelected;

    // The last choice, carried from one dialog to the next while the plug-in is loaded.
    static int _lastUsedMode;
    static QString _lastUsedVzProfile;
};
