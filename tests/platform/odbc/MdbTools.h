#pragma once

// Whether this machine can read Jet files: the Jet tests skip without it.

#include "platform/db/odbc/OdbcInternal.h"

namespace dbtest {

// Whether the MDB Tools ODBC driver is installed.
inline bool mdbToolsInstalled()
{
    SQLHENV env = SQL_NULL_HANDLE;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    const bool found = !platform::db::odbc::findInstalledDrivers(env).mdbTools.isEmpty();
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return found;
}

} // namespace dbtest
