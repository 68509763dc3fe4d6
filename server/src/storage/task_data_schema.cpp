#include "storage/task_data_schema.h"

namespace kelvory::server {

QStringList taskDataSchema()
{
    return {
        // A group and everything below it belong to the owner of the top group; tasks belong to the
        // owner of their group.
        QStringLiteral("CREATE TABLE categories ("
                       " id INTEGER PRIMARY KEY,"
                       " owner_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
                       " parent_id INTEGER REFERENCES categories (id) ON DELETE CASCADE,"
                       " name TEXT NOT NULL,"
                       " color TEXT NOT NULL,"
                       " created_at BIGINT NOT NULL)"),
        QStringLiteral("CREATE INDEX categories_owner ON categories (owner_id)"),
        QStringLiteral("CREATE INDEX categories_parent ON categories (parent_id)"),
        // due_date is YYYY-MM-DD and due_time HH:MM:SS, so text order is time order.
        QStringLiteral("CREATE TABLE todos ("
                       " id INTEGER PRIMARY KEY,"
                       " owner_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
                       " category_id INTEGER REFERENCES categories (id) ON DELETE SET NULL,"
                       " title TEXT NOT NULL,"
                       " notes TEXT NOT NULL DEFAULT '',"
                       " priority INTEGER NOT NULL DEFAULT 2 CHECK (priority BETWEEN 1 AND 3),"
                       " due_date TEXT,"
                       " due_time TEXT,"
                       " estimated_minutes INTEGER,"
                       " auto_complete BOOLEAN NOT NULL DEFAULT FALSE,"
                       " completed BOOLEAN NOT NULL DEFAULT FALSE,"
                       " created_at BIGINT NOT NULL)"),
        QStringLiteral("CREATE INDEX todos_owner ON todos (owner_id)"),
        QStringLiteral("CREATE INDEX todos_category ON todos (category_id)"),
        QStringLiteral("CREATE INDEX todos_auto_complete ON todos (due_date) WHERE auto_complete AND NOT completed"),
        QStringLiteral("CREATE TABLE reminders ("
                       " id INTEGER PRIMARY KEY,"
                       " todo_id INTEGER NOT NULL REFERENCES todos (id) ON DELETE CASCADE,"
                       " remind_at BIGINT NOT NULL)"),
        QStringLiteral("CREATE INDEX reminders_todo ON reminders (todo_id)"),
        // stored_name is the random name of the file in the attachments folder.
        QStringLiteral("CREATE TABLE attachments ("
                       " id INTEGER PRIMARY KEY,"
                       " todo_id INTEGER NOT NULL REFERENCES todos (id) ON DELETE CASCADE,"
                       " name TEXT NOT NULL,"
                       " content_type TEXT NOT NULL,"
                       " size_bytes BIGINT NOT NULL,"
                       " stored_name TEXT NOT NULL UNIQUE,"
                       " created_at BIGINT NOT NULL)"),
        QStringLiteral("CREATE INDEX attachments_todo ON attachments (todo_id)"),
        // A share names exactly one group or task. user_id is set once an account is known for it.
        QStringLiteral("CREATE TABLE shares ("
                       " id INTEGER PRIMARY KEY,"
                       " owner_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
                       " category_id INTEGER REFERENCES categories (id) ON DELETE CASCADE,"
                       " todo_id INTEGER REFERENCES todos (id) ON DELETE CASCADE,"
                       " email TEXT NOT NULL,"
                       " email_key TEXT NOT NULL,"
                       " user_id INTEGER REFERENCES users (id) ON DELETE CASCADE,"
                       " access TEXT NOT NULL CHECK (access IN ('read', 'write')),"
                       " status TEXT NOT NULL CHECK (status IN ('waiting', 'invited', 'accepted')),"
                       " created_at BIGINT NOT NULL,"
                       " last_seen_at BIGINT,"
                       " CHECK ((category_id IS NULL) <> (todo_id IS NULL)),"
                       " UNIQUE (category_id, email_key),"
                       " UNIQUE (todo_id, email_key))"),
        QStringLiteral("CREATE INDEX shares_user ON shares (user_id, status)"),
        QStringLiteral("CREATE INDEX shares_todo ON shares (todo_id)"),
        QStringLiteral("CREATE INDEX shares_waiting ON shares (email_key) WHERE status = 'waiting'"),
        // The link's address is derived from its id and generation; rotating bumps the generation.
        QStringLiteral("CREATE TABLE public_links ("
                       " id INTEGER PRIMARY KEY,"
                       " owner_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
                       " category_id INTEGER UNIQUE REFERENCES categories (id) ON DELETE CASCADE,"
                       " todo_id INTEGER UNIQUE REFERENCES todos (id) ON DELETE CASCADE,"
                       " generation INTEGER NOT NULL DEFAULT 0,"
                       " show_completed BOOLEAN NOT NULL DEFAULT TRUE,"
                       " view_count INTEGER NOT NULL DEFAULT 0,"
                       " last_viewed_at BIGINT,"
                       " created_at BIGINT NOT NULL,"
                       " CHECK ((category_id IS NULL) <> (todo_id IS NULL)))"),
    };
}

// Returns the step that adds a NOT NULL secret to shares and public_links by rebuilding each
// table: it creates the new table, copies every row with its id and a fresh secret, drops the old
// table, renames the new one into place and creates the indexes again, since they were dropped
// with the old table. Ids are copied unchanged, so references to them and link addresses derived
// from them still hold; AUTOINCREMENT keeps SQLite from handing out the id of a deleted row again.
QStringList shareSecretsSchema()
{
    // SQLite evaluates this once per copied row, giving each row its own 16 random bytes written
    // as 32 lowercase hex characters.
    const QString newSecret = QStringLiteral("lower(hex(randomblob(16)))");
    // The copy must read the old table before it is dropped, and the index names are free again
    // only once that table is gone, so the indexes follow the rename. public_links gets no index
    // statements because its UNIQUE columns are declared in the new table itself.
    return {
        QStringLiteral("CREATE TABLE shares_new ("
                       " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " owner_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
                       " category_id INTEGER REFERENCES categories (id) ON DELETE CASCADE,"
                       " todo_id INTEGER REFERENCES todos (id) ON DELETE CASCADE,"
                       " email TEXT NOT NULL,"
                       " email_key TEXT NOT NULL,"
                       " user_id INTEGER REFERENCES users (id) ON DELETE CASCADE,"
                       " access TEXT NOT NULL CHECK (access IN ('read', 'write')),"
                       " status TEXT NOT NULL CHECK (status IN ('waiting', 'invited', 'accepted')),"
                       " secret TEXT NOT NULL,"
                       " created_at BIGINT NOT NULL,"
                       " last_seen_at BIGINT,"
                       " CHECK ((category_id IS NULL) <> (todo_id IS NULL)),"
                       " UNIQUE (category_id, email_key),"
                       " UNIQUE (todo_id, email_key))"),
        QStringLiteral("INSERT INTO shares_new (id, owner_id, category_id, todo_id, email, email_key, user_id, access,"
                       " status, secret, created_at, last_seen_at)"
                       " SELECT id, owner_id, category_id, todo_id, email, email_key, user_id, access, status, %1,"
                       " created_at, last_seen_at FROM shares")
            .arg(newSecret),
        QStringLiteral("DROP TABLE shares"),
        QStringLiteral("ALTER TABLE shares_new RENAME TO shares"),
        QStringLiteral("CREATE INDEX shares_user ON shares (user_id, status)"),
        QStringLiteral("CREATE INDEX shares_todo ON shares (todo_id)"),
        QStringLiteral("CREATE INDEX shares_waiting ON shares (email_key) WHERE status = 'waiting'"),
        QStringLiteral("CREATE TABLE public_links_new ("
                       " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                       " owner_id INTEGER NOT NULL REFERENCES users (id) ON DELETE CASCADE,"
                       " category_id INTEGER UNIQUE REFERENCES categories (id) ON DELETE CASCADE,"
                       " todo_id INTEGER UNIQUE REFERENCES todos (id) ON DELETE CASCADE,"
                       " generation INTEGER NOT NULL DEFAULT 0,"
                       " secret TEXT NOT NULL,"
                       " show_completed BOOLEAN NOT NULL DEFAULT TRUE,"
                       " view_count INTEGER NOT NULL DEFAULT 0,"
                       " last_viewed_at BIGINT,"
                       " created_at BIGINT NOT NULL,"
                       " CHECK ((category_id IS NULL) <> (todo_id IS NULL)))"),
        QStringLiteral("INSERT INTO public_links_new (id, owner_id, category_id, todo_id, generation, secret,"
                       " show_completed, view_count, last_viewed_at, created_at)"
                       " SELECT id, owner_id, category_id, todo_id, generation, %1, show_completed, view_count,"
                       " last_viewed_at, created_at FROM public_links")
            .arg(newSecret),
        QStringLiteral("DROP TABLE public_links"),
        QStringLiteral("ALTER TABLE public_links_new RENAME TO public_links"),
    };
}

} // namespace kelvory::server
