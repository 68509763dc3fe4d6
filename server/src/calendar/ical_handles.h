#pragma once

#include <QByteArray>

#include <libical/ical.h>
#include <memory>

namespace kelvory::server {

// Owning handles for what libical hands to its caller.
struct IcalComponentFree
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using IcalComponentPtr = std::unique_ptr<icalcomponent, IcalComponentFree>;

struct IcalIteratorFree
{
    void operator()(icalrecur_iterator *iterator) const { icalrecur_iterator_free(iterator); }
};
using IcalIteratorPtr = std::unique_ptr<icalrecur_iterator, IcalIteratorFree>;

// The component written as iCalendar text.
inline QByteArray icalText(icalcomponent *component)
{
    char *text = icalcomponent_as_ical_string_r(component);
    const QByteArray result(text);
    icalmemory_free_buffer(text);
    return result;
}

} // namespace kelvory::server
