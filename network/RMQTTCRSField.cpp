/*
 * Builds a column from a name, a description and a type code, moving both texts in.
 */
#include "network/RMQTTCRSField.h"

std::shared_ptr<RMQTTCRSField> RMQTTCRSField::TCRSFieldWithName(std::string name, std::string desc, int64_t type)
{
    auto field = std::make_shared<RMQTTCRSField>();
    field->fieldName = std::move(name);
    field->fieldDesc = std::move(desc);
    field->fieldType = type;
    return field;
}
