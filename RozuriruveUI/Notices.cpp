/*
 * Keeps the waiting notices in order, posted at the back and taken from the front, and tells
 * listeners when the list changes. Each operation prepares a new list and hands it to assigner,
 * which stores it and emits `changement` only if it differs.
 */
#include "RozuriruveUI/Notices.hpp"

namespace RozuriruveUI {

Notices& Notices::shared()
{
    static auto* notices = new Notices; // lives as long as the process
    return *notices;
}

void Notices::assigner(std::vector<Notice> pending)
{
    // Notices compare by identity: the same notices in the same order are no change.
    if (pending == pending_) return;
    // Stored before emitting, so listeners that read the queue find the new list.
    pending_ = std::move(pending);
    changement.emettre();
}

void Notices::post(Notice notice)
{
    auto liste = pending_;
    liste.push_back(std::move(notice));
    assigner(std::move(liste));
}

void Notices::success(std::string title, std::optional<std::string> detail, std::optional<std::filesystem::path> reveal)
{
    post(Notice(Notice::Kind::success, std::move(title), std::move(detail), std::move(reveal)));
}

void Notices::error(std::string title, std::optional<std::string> detail)
{
    post(Notice(Notice::Kind::error, std::move(title), std::move(detail)));
}

void Notices::error(std::string title, const std::exception& erreur)
{
    post(Notice(Notice::Kind::error, std::move(title), std::string(erreur.what())));
}

void Notices::info(std::string title, std::optional<std::string> detail)
{
    post(Notice(Notice::Kind::info, std::move(title), std::move(detail)));
}

void Notices::withdraw(const Notice& notice)
{
    auto liste = pending_;
    std::erase(liste, notice);
    assigner(std::move(liste));
    // Emitted even if the notice was not pending: one on display has already left the queue, and
    // this signal is what hides it.
    withdrawn.emettre(notice);
}

void Notices::putBack(Notice notice)
{
    std::vector<Notice> liste{std::move(notice)};
    liste.insert(liste.end(), pending_.begin(), pending_.end());
    assigner(std::move(liste));
}

std::optional<Notice> Notices::next()
{
    if (pending_.empty()) return std::nullopt;
    // Copied first because assigner replaces the list. With A and B waiting, listeners see B alone
    // before the caller receives A.
    Notice premiere = pending_.front();
    assigner(std::vector<Notice>(pending_.begin() + 1, pending_.end()));
    return premiere;
}

} // namespace RozuriruveUI
