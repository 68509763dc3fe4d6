#pragma once

#include <QString>

#include <exception>

// A failure worded for the person: an ApiException's message, or the error's own description.
QString failureMessage(std::exception_ptr failure);
