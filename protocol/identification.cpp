/*
 * Reads a GINF reply payload into an Identification, and writes a firmware version kept in
 * hundredths as text.
 */
#include "protocol/identification.h"

#include "protocol/fields.h"
#include "text/decimal.h"

#include <cstdio>
#include <cstdlib>

Identification CheckIdentification(std::string_view payload, CodePage codePage) {
    const FieldList fields = SplitFields(payload, codePage);
    // SplitFields gives at least one field even for an empty payload, so fields[0] always exists.
    // Model and hardware id are set before the status is known, so every outcome carries them.
    Identification id{Identification::Status::OtherModel, {}, fields[0], fields.size() > 1 ? fields[1] : ""};
    if (id.model != kModelName) {
        return id;
    }
    if (fields.size() < 3) {
        id.status = Identification::Status::TooFewFields;
        return id;
    }
    id.status = Identification::Status::Supported;
    // Field 2 is read as a decimal count of hundredths.
    id.firmwareText = FirmwareVersionText(ParseDecimal(fields[2]));
    return id;
}

std::string FirmwareVersionText(std::int32_t hundredths) {
    // The sign is written once, in front: -123 reads "-1.23", never "-1.-23".
    const long long magnitude = std::llabs(static_cast<long long>(hundredths));
    char text[48];
    std::snprintf(text, sizeof text, "Firmware Version %s%lld.%02lld", hundredths < 0 ? "-" : "", magnitude / 100,
                  magnitude % 100);
    return text;
}
