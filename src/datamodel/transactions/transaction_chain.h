// The nested, named transactions of a connection: each level points to the next inner one.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/ref_counted.h"
#include "foundation/text/wide_string.h"

namespace korvan {

class CConnection;
class CErrorState;

/// The chain decides which level a request addresses; the connection sends the statements. A level that has ended stays
/// in the chain, for the next begin. Names compare without regard to case, and an empty one means the innermost level.
class CTransactionChain : public CRefCounted {
public:
    static constexpr uint32_t kOutermost = 0;
    static constexpr uint32_t kNested = 1;

    /// The owner holds the chain, and so is not counted.
    explicit CTransactionChain(CConnection& owner) : owner_(owner) {}

    bool bIsActive() const { return state_ == State::Active; }
    bool bHasActiveInner() const { return next_ && next_->bIsActive(); }
    /// Whether the rollback of a level failed, after its commit or on its own: the data source may still hold its work.
    bool bAwaitsRollback() const { return state_ == State::RollbackOwed || (next_ && next_->bAwaitsRollback()); }
    uint32_t nGetNumber() const { return number_; }

    bool bBegin(std::u16string_view name, uint32_t number, CErrorState* error);
    /// Begins a level inside the innermost active one.
    bool bBeginNested(std::u16string_view name, CErrorState* error);
    /// Refuses a level that has an active inner one. A name that no level has fails with nothing recorded.
    bool bCommitByName(std::u16string_view name, CErrorState* error);
    /// Rolls the inner levels back first.
    bool bRollbackByName(std::u16string_view name, CErrorState* error);
    /// Rolls back this level and those inside it, the innermost first. True when each of them was.
    bool RollbackAll(CErrorState* error);

    bool bUnsupportedFirst(CErrorState* error);
    bool bUnsupportedSecond(CErrorState* error);

private:
    /// A level whose commit failed has ended. Rollbacks still find it, as the host may well send one: when the rollback
    /// that followed the commit worked, there is nothing left to do (CommitUndone). When a rollback failed, whether it
    /// followed a commit or the host sent it, the data source may still hold the work, and the next rollback is sent
    /// again (RollbackOwed).
    enum class State { Inactive, Active, CommitUndone, RollbackOwed };

    bool bEndedOnFailure() const { return state_ == State::CommitUndone || state_ == State::RollbackOwed; }
    bool bBeginLevel(CErrorState* error);
    bool bCommitLevel(CErrorState* error);
    /// The data source may keep a transaction whose commit failed, and would then take in every write that follows, to
    /// lose it when the connection ends: so it is rolled back at once, and the commit's error says that its work is
    /// gone. When that rollback fails too, its error follows the commit's, and a later rollback is still sent.
    void UndoFailedCommit(CErrorState* error);
    bool bRollbackLevel(CErrorState* error);
    /// The outermost level called `name`, the innermost for an empty name, or null. It looks at active levels, and with
    /// `withFailedCommit` also at one inside them that ended on a failure.
    CTransactionChain* pFindLevel(std::u16string_view name, bool withFailedCommit);

    CConnection& owner_;
    CWideString name_;
    Ref<CTransactionChain> next_;
    State state_ = State::Inactive;
    uint32_t number_ = kOutermost;
};

}  // namespace korvan
