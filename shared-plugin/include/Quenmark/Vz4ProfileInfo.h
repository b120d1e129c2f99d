// The record of one conversion profile file (*.vz4x): where it lies, its size, type and
// description, the source and target ICC profiles of its conversion, the conversion case,
// the name it is shown under and whether it passed validation. Made from catalog values
// or read from the file through the profile library; passed by value.
#pragma once

#include "Quenmark/IccProfileInfo.h"
#include "Quenmark/QuenmarkExport.h"

#include <QString>
#include <QtGlobal>

#include <memory>

namespace orv::VZEngine::Profile {
class VZProfile;
}

// The direction of a conversion profile's conversion.
enum ConversionCase {
    CaseCmykToCmyk = 0,   // also reseparation, ink optimisation and every other type
    CaseRgbToCmyk = 1,
    CaseCmykToRgb = 2,
    CaseNotSet = 3,       // only a default-constructed record
};

class QUENMARK_EXPORT Vz4ProfileInfo {
public:
    // Validation status; the numbers are fixed (the dialog maps them to its messages).
    enum ValidateStatus {
        StatusValid = 0,
        StatusNotValidated = 1,
        StatusFileNotFound = 2,
        StatusNotLoadable = 3,
        StatusUnsupportedType = 6,
        StatusInvalidType = 7,
    };

    Vz4ProfileInfo();
    // Reads the file.
    explicit Vz4ProfileInfo(const QString& filePath);
    // From catalog values; the file is not touched.
    Vz4ProfileInfo(const QString& filePath, qint64 size, const QString& profileType, const QString& description,
                   const IccProfileInfo& sourceIcc, const IccProfileInfo& targetIcc);
    // Copies every field, the description as GetDescription gives it.
    Vz4ProfileInfo(const Vz4ProfileInfo& other);
    Vz4ProfileInfo& operator=(const Vz4ProfileInfo& other);

    // Reads the file into the record; stops early with the status saying why.
    void ExtractData();
    void SetConversionCaseAndDisplayName();
    // The output colorants are 3 or 4 of Cyan, Magenta, Yellow, Black, with the first three.
    static bool AreColorantsCmyk(const std::shared_ptr<orv::VZEngine::Profile::VZProfile>& profile);

    QString GetFilePath() const;
    QString GetProfileType() const;
    IccProfileInfo GetSourceIcc() const;
    IccProfileInfo GetTargetIcc() const;
    ConversionCase GetCase() const;
    int GetValidateStatus() const;
    QString GetFileName() const;
    // The description, or the file name when it is empty.
    QString GetDescription() const;
    // The display name (the path until one was derived) without any ".icc".
    QString GetDisplayName();
    // The size; when it is 0, first the size of the file, when there is one.
    qint64 GetSize();

    bool IsProfileType(const QString& type) const;
    bool IsRgbToCmykProfile() const;
    bool IsCmykToCmykProfile() const;
    bool IsCmykToRgbProfile() const;
    bool IsTessavProfile() const;
    // CMYK to CMYK with equal source and target internal names (comparing case).
    bool IsReseparationProfile() const;
    bool IsSourceRGB() const;
    bool IsSourceCMYK() const;

    // Equal file names (comparing case); the folders do not count.
    bool operator==(const Vz4ProfileInfo& other) const;

private:
    QString filePath;
    qint64 size = 0;
    QString profileType;
    QString description;
    IccProfileInfo sourceIcc;
    IccProfileInfo targetIcc;
    int conversionCase = CaseNotSet;
    QString displayName;
    int validateStatus = StatusNotValidated;
};
