/*
 * Holds the one ServiceHosts object, created on the first call.
 */
#include "Utilities/ServiceHosts.h"

ServiceHosts& serviceHosts() {
    static ServiceHosts hosts;
    return hosts;
}
