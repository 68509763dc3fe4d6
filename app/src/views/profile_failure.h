#pragma once

#include <QString>

#include <exception>

// How the account dialog words a failed profile save, given the host name of the service's
// web address: a failure that names the host as it stands; a refusal saying the e-mail address
// or user name is already used, in a fixed wording; any other refusal of the service in its own
// words; anything else as a connection problem.
QString readableProfileFailure(std::exception_ptr failure, const QString &serviceHost);
