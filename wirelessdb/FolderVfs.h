#pragma once
// The database engine's files of a wireless database, through the folder's gateway
// (program/foundation/SharedFolder). The folder is shared with the terminals' server and
// the app's devices, so the engine never opens a name there itself: the connection is
// made through a file layer of this library's own (registered beside the engine's own,
// not in its place, so other databases of the program are unaffected), chosen by name in
// the connection's URI. At every open, not only when the connection is made, the layer
// opens the database or its rollback journal relative to the folder's descriptor without
// following a link and without waiting on a FIFO, takes it only when it is a regular file
// of one name (anything else under the journal's name is set aside and traced), and hands
// the engine's own layer that very file through the process's descriptor folder, never
// the name. Deleting and looking up a name go to unlinkat and fstatat. The write-ahead
// log is refused: the connection keeps the rollback journal.
//
// Every connection to a database of a shared folder goes through AddConnection, and is
// confined to that database once open (ConfineConnection).

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>

#include <memory>

namespace qm {

class SharedFolder;

namespace wdb {

// A database path known to the layer while the object lives: the engine's opens of the
// database and its journal are served only for a known path. What is set aside is
// traced by the folder's gateway.
class GatewayName {
public:
    explicit GatewayName(const QString& path);
    ~GatewayName();
    GatewayName(const GatewayName&) = delete;
    GatewayName& operator=(const GatewayName&) = delete;

    // False when the folder could not be opened (errno in openError).
    bool isOpen() const;
    int openError() const;
    const QString& path() const { return path_; }

private:
    QString path_;
};

// A Qt Sql connection of that name on the database at path (a GatewayName must be alive
// for it), through the layer; options are the driver's connect options (the URI option
// is added). The connection is not opened.
QSqlDatabase AddConnection(const QString& connection, const QString& path, const QString& options, bool readOnly);

// Keeps an open connection to its one database: it attaches no other (an ATTACH, or a
// VACUUM INTO, would open a file by a name or URI of its own, around the layer). False
// when the connection could not be confined.
bool ConfineConnection(const QSqlDatabase& db);

// True when the open connection's database file is served by the layer: the engine the
// Qt driver uses is the one the layer was registered in, and it chose the layer.
bool ConnectionUsesGateway(const QSqlDatabase& db);

// The first bytes of the database at path (at most count), read through the gateway:
// empty with why set when the name is not a regular file of one name or cannot be read.
// damaged tells a name that is something else (a link, a FIFO, a folder, a hard link).
QByteArray ReadHead(const QString& path, int count, QString* why, bool* damaged);

// A new, empty file of a unique name beginning with prefix in the folder, mode 0660 set
// on its descriptor; its name, or empty with the errno in error. identity receives the
// file's device and inode, to tell it from anything put under its name later.
QString CreateUniqueFile(SharedFolder& folder, const QString& prefix, int* error, QByteArray* identity);
// The same identity of what stands under the name now (a link is not followed).
QByteArray IdentityOf(const SharedFolder& folder, const QString& name);

}  // namespace wdb
}  // namespace qm
