#pragma once
// The Python FTP test server (tests/support/ftp_test_server.py, Debian's python3 with
// its FTP server package) in one of its modes on 127.0.0.1, started for the test and
// stopped when the object goes. A test program using it defines QM_FTP_TEST_SERVER as
// the script's path.
//
//   FtpTestServer server(QStringLiteral("standard"));
//   client.setPort(server.port());   // 0: the server did not start

#include "tests/support/ScriptTestServer.h"

namespace qm {

inline const char kWriterPassword[] = "writer-pw-7781";
inline const char kReaderPassword[] = "reader-pw-7781";

class FtpTestServer : public ScriptTestServer {
public:
    // "refuse" refuses to store a file named refusedName.
    explicit FtpTestServer(const QString& mode, const QString& refusedName = QString())
        : ScriptTestServer(QStringLiteral(QM_FTP_TEST_SERVER), mode,
                           refusedName.isEmpty() ? QStringList() : QStringList{refusedName})
    {}
};

}  // namespace qm
