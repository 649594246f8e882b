#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Messages;
class ReceptionView;
struct Configuration;
struct Record;

// The panel on the broker that the configuration asks for, as both programs
// wire it: its settings checked at start, then the publisher in front of the
// record (the record's lines its events), the broker's state told by the
// program's messages and in the record. Without libmosquitto, a broker asked
// for is refused.
class PanelBroker {
public:
    // None asked for: a broker that does nothing. One that cannot be used:
    // nothing, its reason told.
    static std::optional<PanelBroker> check(const Configuration& configuration,
                                            const Messages& messages);
    PanelBroker(PanelBroker&&) noexcept;
    PanelBroker& operator=(PanelBroker&&) noexcept;
    ~PanelBroker();

    bool isAsked() const;
    // Publishing starts, once the application is there.
    void start(Record& record, const Messages& messages);
    // The view reception shows on: the publisher in front of the record, or
    // the record.
    ReceptionView& front(Record& record);
    // Why the broker is not reached, when that changes; empty once it is.
    void onTrouble(std::function<void(const QString&)> handler);
    // The program ends: offline and closed, within a second.
    void end();

private:
    struct Parts;
    explicit PanelBroker(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> m_parts;
};
