/*
 * Renders the read-only HTML for a public link: the page that lists a PublicPage's tasks, and the
 * page shown when an address does not work. Both pass through document, which wraps an already
 * built body with the head, an inline style sheet and the brand line. Text from the database is
 * HTML-escaped as each piece is placed, so the body handed to document is finished markup.
 */
#include "sharing/public_page_html.h"

#include <QDate>

namespace kelvory::server {

namespace {

// Colours follow the reader's light or dark preference. Each task's dot is the medium colour by
// default, and the p1 and p3 classes switch it to the low and high colours.
const char *const styleSheet = R"css(
:root { color-scheme: light dark; --accent: #0d9488; --bg: #f1f5f9; --card: #ffffff; --text: #0f172a;
        --muted: #64748b; --line: #e2e8f0; --high: #f43f5e; --medium: #f59e0b; --low: #10b981; }
@media (prefers-color-scheme: dark) {
  :root { --bg: #0b1120; --card: #111827; --text: #e2e8f0; --muted: #94a3b8; --line: #1f2937; }
}
* { box-sizing: border-box; }
body { margin: 0; padding: 24px; background: var(--bg); color: var(--text);
       font: 16px/1.5 system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif; }
main { max-width: 640px; margin: 0 auto; background: var(--card); border-radius: 16px; padding: 28px;
       box-shadow: 0 10px 30px rgba(15, 23, 42, 0.08); }
.brand { color: var(--accent); font-weight: 800; margin: 0 0 12px; }
h1 { font-size: 24px; font-weight: 800; margin: 0 0 4px; overflow-wrap: anywhere; }
.lead { color: var(--muted); margin: 0 0 16px; font-size: 14px; }
ul { list-style: none; margin: 0; padding: 0; }
li { border-top: 1px solid var(--line); padding: 12px 0 12px 16px; position: relative; }
li::before { content: ""; position: absolute; left: 0; top: 20px; width: 8px; height: 8px; border-radius: 4px;
             background: var(--medium); }
li.p1::before { background: var(--low); } li.p3::before { background: var(--high); }
.title { font-weight: 600; overflow-wrap: anywhere; }
li.done .title { text-decoration: line-through; color: var(--muted); }
.meta, .notes { color: var(--muted); font-size: 13px; margin: 2px 0 0; overflow-wrap: anywhere; white-space: pre-wrap; }
.empty { color: var(--muted); }
)css";

QString document(const QString &title, const QString &body)
{
    // body goes in as it is, so its parts must already be escaped. The multi-argument arg fills
    // all three places in one pass, so a title containing "%3" is not filled again.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                          "<meta name=\"robots\" content=\"noindex\">\n"
                          "<title>%1</title>\n<style>%2</style>\n</head>\n<body>\n<main>\n"
                          "<p class=\"brand\">Kelvory</p>\n%3</main>\n</body>\n</html>\n")
        .arg(title.toHtmlEscaped(), QString::fromUtf8(styleSheet), body);
}

const char *priorityLabel(int priority)
{
    // Any value other than 1 or 3 reads as Medium.
    return priority == 1 ? "Low" : priority == 3 ? "High" : "Medium";
}

QString dueText(const PublicTask &task)
{
    // An empty or non-ISO due date gives no due text at all, even when a time is set.
    const QDate date = QDate::fromString(task.dueDate, Qt::ISODate);
    if (!date.isValid())
        return {};
    QString text = QStringLiteral("Due ") + date.toString(QStringLiteral("ddd, MMM d, yyyy"));
    // Only hours and minutes are kept, so "14:30:00" shows as "14:30".
    if (!task.dueTime.isEmpty())
        text += QStringLiteral(" at ") + task.dueTime.left(5);
    return text;
}

QString taskHtml(const PublicTask &task, bool showGroup)
{
    QStringList meta;
    if (task.completed)
        meta.append(QStringLiteral("Done"));
    if (const QString due = dueText(task); !due.isEmpty())
        meta.append(due);
    // The meta parts are joined with a middle dot and escaped as a whole.
    meta.append(QLatin1String(priorityLabel(task.priority)) + QStringLiteral(" priority"));
    // Group names appear only on group pages, where tasks can come from subgroups.
    if (showGroup && !task.groupName.isEmpty())
        meta.append(task.groupName);
    // The class is p followed by the priority number, with " done" added for finished tasks so the
    // CSS strikes the title through.
    QString html = QStringLiteral("<li class=\"p%1%2\">\n<div class=\"title\">%3</div>\n<p class=\"meta\">%4</p>\n")
                       .arg(task.priority)
                       .arg(task.completed ? QStringLiteral(" done") : QString())
                       .arg(task.title.toHtmlEscaped(), meta.join(QStringLiteral(" · ")).toHtmlEscaped());
    if (!task.notes.isEmpty())
        html += QStringLiteral("<p class=\"notes\">%1</p>\n").arg(task.notes.toHtmlEscaped());
    return html + QStringLiteral("</li>\n");
}

} // namespace

QString publicPageHtml(const PublicPage &page)
{
    QString body = QStringLiteral("<h1>%1</h1>\n<p class=\"lead\">%2</p>\n")
                       .arg(page.heading.toHtmlEscaped(),
                           page.isGroup ? QStringLiteral("A shared list, read-only.")
                                        : QStringLiteral("A shared task, read-only."));
    // An empty task list, including a task page whose task is gone, shows "Nothing to show.".
    if (page.tasks.isEmpty()) {
        body += QStringLiteral("<p class=\"empty\">Nothing to show.</p>\n");
    } else {
        body += QStringLiteral("<ul>\n");
        for (const PublicTask &task : page.tasks)
            body += taskHtml(task, page.isGroup);
        body += QStringLiteral("</ul>\n");
    }
    return document(page.heading, body);
}

QString publicLinkGoneHtml()
{
    // One page serves a deleted link, a rotated one and a key that does not match.
    return document(QStringLiteral("Link not found"),
        QStringLiteral("<h1>This link does not work</h1>\n"
                       "<p class=\"lead\">It may have been switched off or replaced by a new one. "
                       "Ask the person who sent it for the current link.</p>\n"));
}

} // namespace kelvory::server
