// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection/sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace quillon::sql {

namespace {

// Long enough for the other program's scan step to commit, short enough that a stuck lock shows.
constexpr int kBusyTimeoutMs = 10000;

// With a connection, its own last message is used; without one, only the code's generic text is
// available. Being noreturn lets step end without a return.
[[noreturn]] void fail(sqlite3* db, int code) {
    throw Error(code, db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
}

// Turns every result but SQLITE_OK into an Error; the prepare and bind calls all go through it.
void check(sqlite3* db, int code) {
    if (code != SQLITE_OK)
        fail(db, code);
}

} // namespace

// The SQL's length is passed, so the view need not end in a zero byte; only its first statement is
// prepared. A failure throws from the constructor.
Statement::Statement(sqlite3* db, std::string_view sql) : m_db(db) {
    check(db, sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &m_stmt, nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(m_stmt);
}

// The moved-from statement keeps the connection but holds no statement, so its destructor
// finalizes nothing.
Statement::Statement(Statement&& other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
    check(m_db, sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text at once, so the view need not outlive the call.
Statement& Statement::bind(int index, std::string_view text) {
    check(m_db,
          sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, ByteView blob) {
    check(m_db,
          sqlite3_bind_blob(m_stmt, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index) {
    check(m_db, sqlite3_bind_null(m_stmt, index));
    return *this;
}

// True for each row, false once done; any other result resets the statement so it can run again,
// then throws.
bool Statement::step() {
    const int code = sqlite3_step(m_stmt);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    fail(m_db, code);
}

// For statements whose rows are not wanted: steps to the end, then resets and clears the bindings
// for the next use.
void Statement::run() {
    while (step()) {
    }
    reset();
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    // After this, every parameter left unbound is NULL.
    sqlite3_clear_bindings(m_stmt);
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

std::string Statement::text(int column) const {
    const auto* p = sqlite3_column_text(m_stmt, column);
    // The length comes from sqlite3_column_bytes, so text with zero bytes in it is copied whole; a
    // NULL column gives "".
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column)))
             : std::string();
}

ByteView Statement::blob(int column) const {
    const auto* p = static_cast<const Byte*>(sqlite3_column_blob(m_stmt, column));
    // The view points into SQLite's own buffer and holds only until the next step, reset or
    // finalize; callers copy what they keep.
    return p ? ByteView(p, static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, column))) : ByteView();
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

Database::Database(const std::filesystem::path& path, Mode mode) {
    const int flags =
        mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // On failure SQLite may still hand back a connection, so its message is read before closing it
    // and throwing.
    const int code = sqlite3_open_v2(path.string().c_str(), &m_db, flags, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(code);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw Error(code, message);
    }
    // Extended codes make the code carried by Error more precise.
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
}

Database::~Database() {
    // close_v2 defers the close while statements remain unfinalized, and accepts a null
    // connection.
    sqlite3_close_v2(m_db);
}

Database::Database(Database&& other) noexcept : m_db(std::exchange(other.m_db, nullptr)) {}

Database& Database::operator=(Database&& other) noexcept {
    if (this != &other) {
        sqlite3_close_v2(m_db);
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

// sqlite3_exec runs every statement in the text; its message is SQLite's allocation and is freed
// before throwing.
void Database::exec(const std::string& sql) {
    char* message = nullptr;
    const int code = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errstr(code);
        sqlite3_free(message);
        throw Error(code, text);
    }
}

// The first column of the first row; no row, or NULL in it, gives 0.
std::int64_t Database::scalar(std::string_view sql) {
    Statement s = prepare(sql);
    return s.step() ? s.integer(0) : 0;
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

Transaction::Transaction(Database& db) : m_db(db) {
    // IMMEDIATE takes the write lock now, so two writers queue on the busy timeout rather than one of them
    // failing when it first writes.
    m_db.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    // A transaction not committed, for instance one left by an exception, is rolled back here;
    // errors are swallowed because a destructor must not throw.
    if (m_open) {
        try {
            m_db.exec("ROLLBACK");
        } catch (const Error&) {
            // The connection is closing or the transaction ended with the error that brought us here.
        }
    }
}

void Transaction::commit() {
    // If COMMIT throws, the transaction stays marked open and the destructor tries a ROLLBACK.
    m_db.exec("COMMIT");
    m_open = false;
}

} // namespace quillon::sql
