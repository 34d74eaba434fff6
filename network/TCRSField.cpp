/*
 * Builds shared column descriptors from name, description and type; decoded sets fill in their
 * layout afterwards.
 */
#include "network/TCRSField.h"

std::shared_ptr<TCRSField> TCRSField::TCRSFieldWithName(std::string name, std::string desc, int64_t type)
{
    auto field = std::make_shared<TCRSField>();
    field->fieldName = std::move(name);
    field->fieldDesc = std::move(desc);
    field->fieldType = type;
    return field;
}
