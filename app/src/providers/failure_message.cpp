/*
 * Turns a captured exception into display text: an ApiException's message, another
 * std::exception's what() read as UTF-8, or a fixed fallback.
 */
#include "providers/failure_message.h"

#include "services/api_exception.h"

#include <stdexcept>

QString failureMessage(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
