// The conversion dialog: its lists, the rules that enable and check its widgets, the
// custom-profile messages and the settings it keeps.
#include "PlugInDialog.h"

#include "ProfileCatalog.h"

#include "Quenmark/Logger.h"
#include "Quenmark/PluginSettings.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>

// Fills the source list and the four destination combos from the catalog and keeps the widgets
// consistent. The selected source filters the destinations, the checked radio button picks the
// combo that counts, and a checked custom-profile group overrides them all. Handlers for user
// changes end in UpdateUI, which works out the enabled states, messages, size and forced options
// afresh from the widgets. The caller reads the outcome through the getters. The two statics
// change on OK, while the custom path and folder are stored when the dialog closes.
int PlugInDialog::_lastUsedMode = PlugInDialog::ModeCmyk;
// The display name of the accepted catalog profile. It is empty before the first OK and after a
// custom choice, and the combos then keep their default entry.
QString PlugInDialog::_lastUsedVzProfile;

namespace {

// The two keys name stored user settings; renaming one loses what was saved under it.
const char* const OpenDialogPathKey = "ConvOpenDialogPath";
const char* const CustomProfileKey = "ConvCustomProfile";
const char* const InfoIcon = ":/Resources/Info.png";
const char* const ErrorIcon = ":/Resources/Error.png";

} // namespace

PlugInDialog::PlugInDialog(QWidget* parent, ProfileCatalog* catalog, QString documentIccName,
                           ScriptingParameters parameters, bool isRgbImage, bool allLayersSelected)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
    , _catalog(catalog)
    , _documentIccName(std::move(documentIccName))
    , _isRgbImage(isRgbImage)
    , _allLayersSelected(allLayersSelected)
{
    Logger::WriteToLog(QStringLiteral("Dravelin Dialog Init Start"));
    _ui.setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The source list comes first, because filling the destinations filters them by the selected
    // source.
    SetupIccProfileCombo();
    SetupDestinationUI();
    // Set before ReadSettings, which takes the stored profile only if the parameters named none.
    _customProfile = Vz4ProfileInfo(parameters.customProfilePath);
    ReadSettings();
    // Connected after the lists are filled, so that filling the source combo does not set off its
    // slot while the dialog is half built.
    ConnectSignalAndSlots();

    _ui._customProfileGroupBox->setChecked(parameters.useCustomProfile);
    _ui._replaceIccProfileCheckBox->setChecked(parameters.replaceIcc);
    _ui._processHiddenLayersCheckBox->setChecked(parameters.processHidden);
    _ui._processLockedLayersCheckBox->setChecked(parameters.processLocked);
    _ui._applyToProofColorsCheckBox->setChecked(parameters.applyToProofColors);

    // Needs the radio buttons that SetupDestinationUI has disabled, and must come before UpdateUI,
    // which moves the check on if the kind cannot be used.
    SetLastUsedMode();
    UpdateUI();
    resize(minimumSize());
    Logger::WriteToLog(QStringLiteral("Dravelin Dialog Init Done"));
}

PlugInDialog::~PlugInDialog() = default;

// The empty list is static because a reference to it is returned and must outlive the call.
const PlugInDialog::ProfileList& PlugInDialog::Profiles(ProfileGetter getter) const
{
    static const ProfileList none;
    return _catalog ? (_catalog->*getter)() : none;
}

// The table that the loops over the kinds share. The CMYK kind stands for a different catalog list
// depending on the image, and a mode outside the first three gives the Tessavor entry.
PlugInDialog::Destination PlugInDialog::DestinationAt(int mode) const
{
    switch (mode) {
    case ModeRgb:
        return {_ui._rgbRadioButton, _ui._rgbComboBox, &ProfileCatalog::GetCmykToRgbProfiles};
    case ModeCmyk:
        return {_ui._cmykRadioButton, _ui._cmykComboBox,
                _isRgbImage ? &ProfileCatalog::GetRgbToCmykProfiles : &ProfileCatalog::GetCmykToCmykProfiles};
    case ModeReseparation:
        return {_ui._reseparationRadioButton, _ui._reseparationComboBox, &ProfileCatalog::GetReseparationProfiles};
    default:
        return {_ui._tessavorRadioButton, _ui._tessavorComboBox, &ProfileCatalog::GetTessavorProfiles};
    }
}

void PlugInDialog::SetupIccProfileCombo()
{
    QComboBox* combo = _ui._sourceSpaceComboBox;
    combo->clear();
    QList<IccProfileInfo> profiles;
    if (_catalog)
        profiles = _isRgbImage ? _catalog->GetIccProfilesRgb() : _catalog->GetIccProfilesCmyk();

    int documentEntry = -1;
    for (const IccProfileInfo& profile : profiles) {
        // The internal name becomes the item's data, while the text is only for show: "Sample.icc"
        // appears as "Sample", with the marker added if it is the document's profile.
        const QString name = profile.GetInternalName();
        QString text = name;
        if (text.endsWith(QLatin1String(".icc")))
            text.chop(4);
        // A document without a profile has no entry to mark.
        if (!_documentIccName.isEmpty() && name.compare(_documentIccName, Qt::CaseInsensitive) == 0) {
            text += tr(" - Document Profile");
            // The entry is not added yet, so the present count is the index it will get.
            documentEntry = combo->count();
        }
        combo->addItem(text, name);
    }
    combo->setCurrentIndex(documentEntry >= 0 ? documentEntry : 0);
    combo->setEnabled(combo->count() > 0);
}

QString PlugInDialog::GetSelectedSourceIccProfile() const
{
    // Reads the data, since the text may lack the suffix or carry the marker. An empty list gives
    // an empty string, which SetupDestinationCombo takes as no filter.
    return _ui._sourceSpaceComboBox->currentData().toString();
}

// Runs again whenever the source changes. For an RGB image the RGB combo is never filled, and
// UpdateDestinationRadioButtons disables a kind whose combo is empty.
void PlugInDialog::SetupDestinationUI()
{
    if (_isRgbImage) {
        SetupDestinationCombo(_ui._cmykComboBox, Profiles(&ProfileCatalog::GetRgbToCmykProfiles));
    } else {
        SetupDestinationCombo(_ui._rgbComboBox, Profiles(&ProfileCatalog::GetCmykToRgbProfiles));
        SetupDestinationCombo(_ui._cmykComboBox, Profiles(&ProfileCatalog::GetCmykToCmykProfiles));
    }
    SetupDestinationCombo(_ui._tessavorComboBox, Profiles(&ProfileCatalog::GetTessavorProfiles));
    // SetLastUsedMode runs before the first UpdateUI and relies on this state to skip a kind
    // without entries.
    if (_ui._tessavorComboBox->count() == 0)
        _ui._tessavorRadioButton->setEnabled(false);
    SetupDestinationCombo(_ui._reseparationComboBox, Profiles(&ProfileCatalog::GetReseparationProfiles));
    if (_ui._reseparationComboBox->count() == 0)
        _ui._reseparationRadioButton->setEnabled(false);

    _ui._destinationInfoMessageLabel->clear();
    _ui._destinationInfoIconLabel->hide();
}

void PlugInDialog::SetupDestinationCombo(QComboBox* combo, const ProfileList& profiles)
{
    combo->clear();
    const QString source = GetSelectedSourceIccProfile();
    for (int i = 0; i < profiles.size(); ++i) {
        Vz4ProfileInfo profile = profiles[i];
        // The data is the position in the unfiltered list, not the combo row. If only profiles 1
        // and 3 of five match, rows 0 and 1 hold 1 and 3, and GetConversionValue finds the right
        // profile for row 1 at index 3.
        if (source.isEmpty() || source.compare(profile.GetSourceIcc().GetInternalName(), Qt::CaseInsensitive) == 0)
            combo->addItem(profile.GetDisplayName(), i);
    }
    if (_lastUsedVzProfile.isEmpty())
        return;
    // The remembered name is tried in each combo that is filled; where it is missing, the combo's
    // own selection stays.
    const int last = combo->findText(_lastUsedVzProfile, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (last >= 0)
        combo->setCurrentIndex(last);
}

Vz4ProfileInfo PlugInDialog::GetConversionValue() const
{
    // The custom group wins over the radio buttons, one of which can stay checked while the group
    // is on. The record is returned even if it is not valid; UpdateUI keeps OK disabled in that
    // case.
    if (_ui._customProfileGroupBox->isChecked())
        return _customProfile;
    for (int mode = ModeRgb; mode < DestinationCount; ++mode) {
        const Destination destination = DestinationAt(mode);
        if (!destination.radio->isChecked())
            continue;
        const int i = destination.combo->currentIndex() >= 0 ? destination.combo->currentData().toInt() : 0;
        const ProfileList& profiles = Profiles(destination.profiles);
        // An index outside the list ends the search and gives the default record.
        if (i >= 0 && i < profiles.size())
            return profiles[i];
        break;
    }
    return Vz4ProfileInfo();
}

bool PlugInDialog::ShouldReplaceAssignedIccProfile() const
{
    return _ui._replaceIccProfileCheckBox->isChecked();
}

bool PlugInDialog::ShouldProcessHiddenLayers() const
{
    return _ui._processHiddenLayersCheckBox->isChecked();
}

bool PlugInDialog::ShouldProcessLockedLayers() const
{
    return _ui._processLockedLayersCheckBox->isChecked();
}

bool PlugInDialog::ShouldApplyToProofColors() const
{
    return _ui._applyToProofColorsCheckBox->isChecked();
}

bool PlugInDialog::IsCustomProfile() const
{
    return _ui._customProfileGroupBox->isChecked();
}

// The radio buttons and the group use clicked, which setChecked does not emit, so UpdateUI can
// move checks without calling itself again. The source combo's signal does fire on changes made by
// code.
void PlugInDialog::ConnectSignalAndSlots()
{
    connect(_ui._sourceSpaceComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &PlugInDialog::OnSourceSpaceComboIndexChanged);
    for (int mode = ModeRgb; mode < DestinationCount; ++mode)
        connect(DestinationAt(mode).radio, &QRadioButton::clicked, this, &PlugInDialog::OnDestinationRadioButtonClicked);
    connect(_ui._customProfileGroupBox, &QGroupBox::clicked, this, &PlugInDialog::OnCustomProfileGroupBoxClicked);
    connect(_ui._customProfileSelectButton, &QPushButton::clicked, this,
            &PlugInDialog::OnCustomProfileSelectButtonClicked);
    connect(_ui._dialogButtonBox, &QDialogButtonBox::accepted, this, &PlugInDialog::OnOkClicked);
    connect(_ui._dialogButtonBox, &QDialogButtonBox::rejected, this, &PlugInDialog::OnCancelClicked);
}

// The order matters: the combos follow the radio buttons, OK follows the combos, and the options
// at the end follow the conversion that results from them all. Code that changes a check or
// refills a list has to call this afterwards.
void PlugInDialog::UpdateUI()
{
    UpdateDestinationRadioButtons();
    UpdateDestinationComboBoxes();

    QPushButton* ok = _ui._dialogButtonBox->button(QDialogButtonBox::Ok);
    // OK starts disabled, and only a branch below that finds a usable choice turns it on.
    ok->setEnabled(false);
    const bool custom = _ui._customProfileGroupBox->isChecked();
    _ui._errorIconLabel->setEnabled(custom);
    _ui._errorMessageLabel->setEnabled(custom);

    if (custom) {
        _ui._errorIconLabel->show();
        _ui._errorMessageLabel->show();
        // Tests the text, not the profile record: a path from the settings or parameters reaches
        // the field when the dialog is first shown.
        if (_ui._customProfileSelectionLineEdit->text().isEmpty()) {
            ShowCustomProfileMessage(InfoIcon, tr("Please select a custom Vz4x profile."));
        } else {
            const QString error = CustomProfileError();
            if (error.isEmpty()) {
                ok->setEnabled(true);
                _ui._errorIconLabel->hide();
                _ui._errorMessageLabel->hide();
            } else {
                ShowCustomProfileMessage(ErrorIcon, error);
            }
        }
    } else {
        // An enabled combo means that its kind is checked, allowed for this image and has entries,
        // so one is enough for OK.
        bool anyDestination = false;
        for (int mode = ModeRgb; mode < DestinationCount; ++mode)
            anyDestination = anyDestination || DestinationAt(mode).combo->isEnabled();
        ok->setEnabled(anyDestination);
        _ui._errorIconLabel->hide();
        _ui._errorMessageLabel->hide();
    }

    // The layouts first take what changed, the message area's (where a message came or
    // went) before the dialog's around it, so that the size hint is the dialog's new one.
    _ui.widget->layout()->activate();
    layout()->activate();
    resize(sizeHint());
    // Comes after the radio buttons have settled, since it asks for the resulting conversion.
    UpdateDefaultReplaceIccUI();

    QCheckBox* const layerOptions[] = {_ui._processHiddenLayersCheckBox, _ui._processLockedLayersCheckBox};
    // Custom and catalog profiles are treated alike here, as both arrive as the same kind of
    // record.
    switch (GetConversionValue().GetCase()) {
    case CaseCmykToCmyk:
        for (QCheckBox* box : layerOptions)
            box->setEnabled(true);
        break;
    case CaseRgbToCmyk:
    case CaseCmykToRgb:
        // Layers of another colour mode cannot stay behind: every layer is converted.
        for (QCheckBox* box : layerOptions) {
            box->setChecked(true);
            box->setEnabled(false);
        }
        break;
    // With no conversion there is nothing to apply the options to; they are disabled but keep
    // their checks.
    case CaseNotSet:
        for (QCheckBox* box : layerOptions)
            box->setEnabled(false);
        break;
    }
}

void PlugInDialog::ShowCustomProfileMessage(const QString& icon, const QString& message)
{
    _ui._errorIconLabel->setPixmap(QPixmap(icon));
    _ui._errorMessageLabel->setText(message);
}

// An empty string means that the profile can be used, and UpdateUI enables OK on that alone. Being
// valid is not enough: the profile's source must also match the colour mode of the image.
QString PlugInDialog::CustomProfileError() const
{
    switch (_customProfile.GetValidateStatus()) {
    case Vz4ProfileInfo::StatusValid:
        if (_isRgbImage ? _customProfile.IsSourceRGB() : _customProfile.IsSourceCMYK())
            return QString();
        return tr("The selected Vz4x profile does not match the color space of the image.");
    case Vz4ProfileInfo::StatusFileNotFound:
        return tr("The selected Vz4x profile file cannot be found.");
    case Vz4ProfileInfo::StatusNotLoadable:
        return tr("The selected file cannot be loaded.");
    case Vz4ProfileInfo::StatusUnsupportedType:
        return tr("The selected Vz4x profile is not a supported type.");
    case Vz4ProfileInfo::StatusInvalidType:
        return tr("The selected Vz4x profile is an invalid type.");
    default:
        return tr("The selected Vz4x profile is invalid.");
    }
}

void PlugInDialog::UpdateDestinationRadioButtons()
{
    const bool custom = _ui._customProfileGroupBox->isChecked();
    // All kinds are enabled afresh first, so that one disabled for an earlier source can come
    // back; the loop below then takes out those that cannot be chosen.
    for (int mode = ModeRgb; mode < DestinationCount; ++mode)
        DestinationAt(mode).radio->setEnabled(!custom);

    // Each kind that cannot be chosen passes a check it holds on to the next one.
    for (int mode = ModeRgb; mode < DestinationCount; ++mode) {
        const Destination destination = DestinationAt(mode);
        const bool onlyCmykFromRgb = _isRgbImage && mode != ModeCmyk;
        if (destination.combo->count() > 0 && !onlyCmykFromRgb)
            continue;
        destination.radio->setEnabled(false);
        if (!destination.radio->isChecked())
            continue;
        if (mode != ModeTessavor) {
            // The next kind is visited later in this same loop, so a check can travel several
            // steps. For an RGB image with RGB checked, the check moves to CMYK and stays there if
            // that combo has entries.
            DestinationAt(mode + 1).radio->setChecked(true);
            continue;
        }
        // Tessavor has no next kind, so the search starts over. The earlier kinds have been
        // settled by now, and the first enabled one takes the check. If none is, as in custom
        // mode, the check stays on a disabled button.
        for (int first = ModeRgb; first < ModeTessavor; ++first) {
            if (DestinationAt(first).radio->isEnabled()) {
                DestinationAt(first).radio->setChecked(true);
                break;
            }
        }
    }
}

void PlugInDialog::UpdateDestinationComboBoxes()
{
    for (int mode = ModeRgb; mode < DestinationCount; ++mode) {
        const Destination destination = DestinationAt(mode);
        // A checked button can be disabled, in custom mode or when no kind is usable, so both
        // states are asked.
        destination.combo->setEnabled(destination.radio->isChecked() && destination.radio->isEnabled());
    }
}

// Sets the box anew with each UpdateUI. A change between RGB and CMYK forces it on, because the
// old profile describes the other colour mode; otherwise it defaults to whether all layers are
// selected and is left to the user.
void PlugInDialog::UpdateDefaultReplaceIccUI()
{
    QCheckBox* replace = _ui._replaceIccProfileCheckBox;
    const ConversionCase conversionCase = GetConversionValue().GetCase();
    if (conversionCase == CaseRgbToCmyk || conversionCase == CaseCmykToRgb) {
        replace->setChecked(true);
        replace->setEnabled(false);
        return;
    }
    replace->setChecked(_allLayersSelected);
    replace->setEnabled(true);
}

void PlugInDialog::SetLastUsedMode()
{
    // ModeCustom is -1 and fails this test, so a custom run leads to CMYK. Otherwise the search
    // goes upward only: a remembered 2 that is disabled tries 3, and then falls back to CMYK.
    if (_lastUsedMode >= ModeRgb && _lastUsedMode < DestinationCount) {
        for (int mode = _lastUsedMode; mode < DestinationCount; ++mode) {
            if (DestinationAt(mode).radio->isEnabled()) {
                DestinationAt(mode).radio->setChecked(true);
                return;
            }
        }
    }
    _ui._cmykRadioButton->setChecked(true);
}

// Called from OK alone, so a cancelled dialog leaves the earlier choice in place.
void PlugInDialog::UpdateLastUsedState()
{
    if (_ui._customProfileGroupBox->isChecked()) {
        _lastUsedVzProfile.clear();
        _lastUsedMode = ModeCustom;
        return;
    }
    for (int mode = ModeRgb; mode < DestinationCount; ++mode) {
        const Destination destination = DestinationAt(mode);
        if (destination.radio->isChecked()) {
            // Stores the text rather than the row, since rows shift with the source filter;
            // SetupDestinationCombo looks the text up again.
            _lastUsedVzProfile = destination.combo->currentText();
            _lastUsedMode = mode;
            return;
        }
    }
}

void PlugInDialog::SetLastCustomProfile()
{
    if (_customProfile.GetFilePath().isEmpty())
        return;
    _ui._customProfileSelectionLineEdit->setText(_customProfile.GetFilePath());
    // The field was empty until now, so the message and the OK button have to be worked out again.
    UpdateUI();
}

void PlugInDialog::ReadSettings()
{
    PluginSettings settings;
    // Taken as they stand, even where nothing is found now: a volume that is not mounted
    // must not cost the user the remembered profile, and closing writes them back.
    _openDialogPath = settings.value(QLatin1String(OpenDialogPathKey)).toString();
    // A profile named by the parameters takes precedence over the stored one.
    if (!_customProfile.GetFileName().isEmpty())
        return;
    const QString customProfile = settings.value(QLatin1String(CustomProfileKey)).toString();
    if (!customProfile.isEmpty())
        _customProfile = Vz4ProfileInfo(customProfile);
}

void PlugInDialog::WriteSettings()
{
    PluginSettings settings;
    settings.setValue(QLatin1String(OpenDialogPathKey), _openDialogPath);
    // Writes the field, which showEvent has filled from the profile record, so a path that the
    // user did not touch is stored again.
    settings.setValue(QLatin1String(CustomProfileKey), _ui._customProfileSelectionLineEdit->text());
}

void PlugInDialog::OnSourceSpaceComboIndexChanged(int)
{
    // The lists come first, because UpdateUI judges each kind by the number of its entries.
    SetupDestinationUI();
    UpdateUI();
}

void PlugInDialog::OnDestinationRadioButtonClicked()
{
    UpdateUI();
}

void PlugInDialog::OnCustomProfileGroupBoxClicked(bool)
{
    UpdateUI();
}

void PlugInDialog::OnCustomProfileSelectButtonClicked()
{
    const QString file = QFileDialog::getOpenFileName(this, tr("Open Custom VZ Profile"), _openDialogPath,
                                                      tr("VZ4 Profiles (*.vz4x *.vz4)"));
    // A cancelled file dialog returns an empty name; the present profile and folder then stay.
    if (file.isEmpty())
        return;
    _openDialogPath = QFileInfo(file).absolutePath();
    _ui._customProfileSelectionLineEdit->setText(QDir::toNativeSeparators(file));
    // Built from the field's text, so the record and the path that is shown and stored agree.
    _customProfile = Vz4ProfileInfo(_ui._customProfileSelectionLineEdit->text());
    UpdateUI();
}

void PlugInDialog::OnOkClicked()
{
    // Taken while the widgets still hold the choice. accept() then sets the result and hides the
    // dialog, and close() leads to closeEvent, which stores the settings. The order matters,
    // because closing a dialog that is still visible rejects it.
    UpdateLastUsedState();
    accept();
    close();
}

void PlugInDialog::OnCancelClicked()
{
    // Ends in closeEvent as well, so a custom file or folder picked before cancelling is still
    // stored.
    reject();
    close();
}

void PlugInDialog::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    WriteSettings();
}

void PlugInDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done at show time, after the constructor has settled the profile record from the parameters
    // or the settings.
    SetLastCustomProfile();
}
