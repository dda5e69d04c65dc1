#include "datamodel/transactions/transaction_chain.h"

#include <utility>

#include "foundation/errors/error_state.h"
#include "foundation/errors/raise.h"
#include "sql/connection/connection.h"

namespace korvan {

bool CTransactionChain::bBegin(std::u16string_view name, uint32_t number, CErrorState* error) {
    CWideString newName = name;
    if (!bBeginLevel(error)) return false;
    name_ = std::move(newName);
    number_ = number;
    return true;
}

bool CTransactionChain::bBeginNested(std::u16string_view name, CErrorState* error) {
    CTransactionChain& innermost = *pFindLevel({}, /*withFailedCommit=*/false);
    if (!innermost.next_) innermost.next_ = owner_.pNewTransactionChain();
    return innermost.next_->bBegin(name, kNested, error);
}

bool CTransactionChain::bCommitByName(std::u16string_view name, CErrorState* error) {
    CTransactionChain* level = pFindLevel(name, /*withFailedCommit=*/false);
    if (!level) return false;
    if (level->bHasActiveInner()) {
        return bFail(error,
                     {ErrorId::InnerTransactionOpen, {ErrorSource::TransactionChain, 1}, {name, level->next_->name_}},
                     &owner_);
    }
    return level->bCommitLevel(error);
}

bool CTransactionChain::bRollbackByName(std::u16string_view name, CErrorState* error) {
    CTransactionChain* level = pFindLevel(name, /*withFailedCommit=*/true);
    if (!level) return bFail(error, {ErrorId::UnknownTransaction, {ErrorSource::TransactionChain, 2}, {name}}, &owner_);
    return level->RollbackAll(error);
}

bool CTransactionChain::RollbackAll(CErrorState* error) {
    const bool innerDone = !next_ || next_->RollbackAll(error);
    return bRollbackLevel(error) && innerDone;
}

bool CTransactionChain::bUnsupportedFirst(CErrorState* error) {
    return bFail(error, {ErrorId::TransactionRequestNotSupported, {ErrorSource::TransactionChain, 3}}, &owner_);
}

bool CTransactionChain::bUnsupportedSecond(CErrorState* error) {
    return bFail(error, {ErrorId::TransactionRequestNotSupported, {ErrorSource::TransactionChain, 4}}, &owner_);
}

bool CTransactionChain::bBeginLevel(CErrorState* error) {
    if (!owner_.bExecuteBegin(error)) return false;
    state_ = State::Active;
    return true;
}

bool CTransactionChain::bCommitLevel(CErrorState* error) {
    // No rollback can follow the failed commit of an inner level any more.
    for (CTransactionChain* inner = next_.get(); inner; inner = inner->next_.get()) inner->state_ = State::Inactive;

    const bool wasActive = bIsActive();
    if (wasActive) state_ = State::RollbackOwed;
    if (owner_.bExecuteCommit(error)) {
        state_ = State::Inactive;
        return true;
    }
    if (wasActive) UndoFailedCommit(error);
    return false;
}

void CTransactionChain::UndoFailedCommit(CErrorState* error) {
    const bool hadError = error && error->bHasRecorded();
    if (!owner_.bExecuteRollback(error)) return;
    state_ = State::CommitUndone;
    if (hadError) pGetInnermostError(error)->AppendMessage(MessageId::CommitRolledBack);
}

bool CTransactionChain::bRollbackLevel(CErrorState* error) {
    const State state = std::exchange(state_, State::Inactive);
    if (state == State::Inactive || state == State::CommitUndone) return true;
    if (owner_.bExecuteRollback(error)) return true;
    state_ = State::RollbackOwed;
    return false;
}

CTransactionChain* CTransactionChain::pFindLevel(std::u16string_view name, bool withFailedCommit) {
    if (!name.empty() && name_.bEqualsNoCase(name)) return this;
    if (bHasActiveInner() || (withFailedCommit && next_ && next_->bEndedOnFailure())) {
        return next_->pFindLevel(name, withFailedCommit);
    }
    return name.empty() ? this : nullptr;
}

}  // namespace korvan
