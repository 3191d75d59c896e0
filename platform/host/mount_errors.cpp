/*
 * Sorts errno values into two groups and turns the group into the result of a drive call.
 */
#include "platform/host/mount_errors.h"

#include <cerrno>

namespace platform::host {

bool IsMediumError(int error) {
  switch (error) {
    case ENOMEDIUM:
    case EMEDIUMTYPE:
    case EIO:
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ETIMEDOUT:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ECONNREFUSED:
    case ECONNRESET:
    case ECONNABORTED:
    case EREMOTEIO:
    case ENOLINK:
    case ECOMM:
    case ENXIO:
    case ENODEV:
    case EUCLEAN:
      return true;
    // An errno value not listed, such as EACCES, ends here and so becomes a plain failure in
    // CallFailedWith, while EIO becomes a critical disk error.
    default:
      return false;
  }
}

DriveCall CallFailedWith(int error) {
  if (IsMediumError(error))
    return DriveCall::Critical(kCriticalDiskNotReady);
  return DriveCall::Failed();
}

}  // namespace platform::host
