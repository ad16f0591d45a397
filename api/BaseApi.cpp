/*
 * Builds the draw endpoints' forms and posts them through GenericMethodApi, handing the caller a
 * task to await.
 */
#include "api/BaseApi.h"

engine::Task<Contract::OmikujiData> BaseApi::FortuneDraw(std::string idempotencyKey) {
    FormData form = SessionFields();
    // A non-empty key is what makes RESTClient mark this post as resendable.
    form.emplace_back(IdempotencyKey::kField, std::move(idempotencyKey));
    return GenericMethodApi<Contract::OmikujiData>("fortune/draw/", std::move(form));
}

engine::Task<Contract::OmikujiIsDrawData> BaseApi::ExecuteOmikujiIsDrawAsync() {
    return GenericMethodApi<Contract::OmikujiIsDrawData>("fortune/isDraw/", SessionFields());
}

engine::Task<void> BaseApi::RegisterLoginToken() {
    engine::Task<Contract::OmikujiData> sent =
        GenericMethodApi<Contract::OmikujiData>("login/registerLoginToken", {});
    co_await sent;
}
