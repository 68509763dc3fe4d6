/*
 * Reads a task group from one JSON object and derives what the screens ask of it: edit rights,
 * ownership, a fallback colour and a parent-qualified label.
 */
#include "models/category.h"

#include "models/access_names.h"
#include "models/color_text.h"
#include "models/record_read.h"

namespace {

const QRgb teal = 0xFF14B8A6;

} // namespace

Category Category::fromJson(simdjson::dom::element json)
{
    const json::ObjectFields fields(json);
    Category category;
    // Only id and name are required; every other key falls back to a default when it is missing.
    category.m_id = json::requiredInt(fields, "id");
    category.m_name = json::requiredText(fields, "name");
    category.m_color = json::optionalText(fields, "color", QStringLiteral("#14b8a6"));
    category.m_todoCount = json::optionalInt(fields, "todo_count").value_or(0);
    category.m_parent = json::optionalInt(fields, "parent");
    category.m_parentName = json::nonEmptyText(fields, "parent_name");
    // A missing access counts as owner, so such a group is editable and sharedWithMe is false.
    category.m_access = json::optionalText(fields, "access", ownerAccess);
    category.m_isShared = json::optionalBool(fields, "is_shared", false);
    category.m_shareCount = json::optionalInt(fields, "share_count").value_or(0);
    category.m_ownerName = json::maybeText(fields, "owner_name");
    return category;
}

bool Category::canEdit() const
{
    // Any other access text denies editing.
    return m_access == ownerAccess || m_access == writeAccess;
}

bool Category::isMine() const
{
    return m_access == ownerAccess;
}

QColor Category::colorValue() const
{
    return colorFromText(m_color).value_or(QColor::fromRgba(teal));
}

QString Category::pathLabel() const
{
    return m_parentName ? *m_parentName + QStringLiteral(" / ") + m_name : m_name;
}
