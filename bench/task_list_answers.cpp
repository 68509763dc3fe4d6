/*
 * Produces fixed JSON answers for the benchmarks. taskListAnswer() builds kTaskCount tasks in
 * which every field comes from the index through modular patterns, so every call returns the same
 * bytes. groupListAnswer() returns a literal group list whose ids 10 to 14 match the category ids
 * the tasks use (10 plus the group index). ordered_json keeps keys in the order they are inserted.
 */
#include "task_list_answers.h"

#include <QDate>

#include <nlohmann/json.hpp>

QByteArray taskListAnswer()
{
    const char *groupNames[] = { "Work", "Clients", "Personal", "Shopping", "Garden" };
    const char *groupColors[] = { "#3b82f6", "#14b8a6", "#f59e0b", "#ef4444", "#22c55e" };
    const char *labels[] = { "Low", "Medium", "High" };
    auto list = nlohmann::ordered_json::array();
    // Example for i = 21: group 1 (category 11), due 21 days after the first day, priority 1
    // "Low", with notes and a reminder because 21 % 3 == 0, no due time because i is odd, estimate
    // 15 × (1 + 5) = 90, not completed, and owned.
    for (int i = 0; i < kTaskCount; ++i) {
        const int group = i % 5;
        // Due days cycle through 40 consecutive days.
        const QDate due = QDate(2025, 3, 1).addDays(i % 40);
        nlohmann::ordered_json task;
        task["id"] = 100000 + i;
        task["title"] = "Prepare the quarterly report section " + std::to_string(i);
        task["notes"] = i % 3 == 0
            ? "Collect the figures from the shared folder and check them with the team before sending."
            : "";
        task["category"] = 10 + group;
        task["category_name"] = groupNames[group];
        task["category_color"] = groupColors[group];
        task["priority"] = 1 + i % 3;
        task["priority_label"] = labels[i % 3];
        // Every seventh task (i % 7 == 6) has a null due date. The reminder below still uses
        // `due`, so a task such as i = 6 gets a reminder without a due date.
        task["due_date"]
            = i % 7 == 6 ? nlohmann::ordered_json() : nlohmann::ordered_json(due.toString(Qt::ISODate).toStdString());
        task["due_time"] = i % 2 == 0 ? nlohmann::ordered_json("09:30:00") : nlohmann::ordered_json();
        task["completed"] = i % 4 == 0;
        task["auto_complete"] = i % 10 == 0;
        // Null when i % 5 == 0, otherwise 15 to 120 minutes in steps of 15.
        task["estimated_minutes"] = i % 5 == 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(15 * (1 + i % 8));
        // Every ninth task is shared with write access and carries an owner name; all other tasks
        // are owned and have a null owner name.
        task["access"] = i % 9 == 0 ? "write" : "owner";
        task["is_shared"] = i % 9 == 0;
        task["owner_name"] = i % 9 == 0 ? nlohmann::ordered_json("Bo Berg") : nlohmann::ordered_json();
        auto reminders = nlohmann::ordered_json::array();
        // One reminder on every third task, at 07:00 UTC on its due day.
        if (i % 3 == 0)
            reminders.push_back(
                { { "id", 500000 + i }, { "remind_at", due.toString(Qt::ISODate).toStdString() + "T07:00:00Z" } });
        task["reminders"] = reminders;
        auto attachments = nlohmann::ordered_json::array();
        // One attachment on every twentieth task, with a download path built from the attachment's
        // own id.
        if (i % 20 == 0)
            attachments.push_back({ { "id", 700000 + i }, { "name", "figures.xlsx" }, { "size_bytes", 12800 },
                { "size_label", "12 KB" }, { "content_type", "application/vnd.ms-excel" },
                { "url", "http://127.0.0.1:8080/api/attachments/" + std::to_string(700000 + i) + "/download/" } });
        task["attachments"] = attachments;
        task["created_at"] = "2025-02-20T08:15:00Z";
        list.push_back(std::move(task));
    }
    return QByteArray::fromStdString(list.dump());
}

QByteArray groupListAnswer()
{
    // Group 11 is nested under 10. Groups 13 and 14 are shared, and 14 is reached with write
    // access and an owner name.
    return R"([{"id":10,"name":"Work","color":"#3b82f6","todo_count":1500,"parent":null,"parent_name":null,"access":"owner","is_shared":false,"share_count":0,"owner_name":null},
{"id":11,"name":"Clients","color":"#14b8a6","todo_count":1500,"parent":10,"parent_name":"Work","access":"owner","is_shared":false,"share_count":0,"owner_name":null},
{"id":12,"name":"Personal","color":"#f59e0b","todo_count":1500,"parent":null,"parent_name":null,"access":"owner","is_shared":false,"share_count":0,"owner_name":null},
{"id":13,"name":"Shopping","color":"#ef4444","todo_count":1500,"parent":null,"parent_name":null,"access":"owner","is_shared":true,"share_count":2,"owner_name":null},
{"id":14,"name":"Garden","color":"#22c55e","todo_count":1500,"parent":null,"parent_name":null,"access":"write","is_shared":true,"share_count":0,"owner_name":"Bo Berg"}])";
}
