// The texts that the installer and the launcher show the player.
#pragma once

#include <string_view>

namespace tamrik::setup {

// Texts the installer shows.
inline constexpr std::string_view kTitle = "『TAMRIK』セットアップ・プログラム";
inline constexpr std::string_view kNoSpace = "インストール先の空き容量が足りません。";
inline constexpr std::string_view kNotFoundSuffix = "　が見つかりません。";
inline constexpr std::string_view kCannotWrite = "ファイルを書き込むことが出来ません。";
inline constexpr std::string_view kFinished =
    "インストールは正常に終了しました。\nすぐに『TAMRIK』を起動しますか？";
inline constexpr std::string_view kAbort = "インストールを中断します。";
// The installation question is kConfirmPrefix + install folder + kConfirmSuffix.
inline constexpr std::string_view kConfirmPrefix = "『TAMRIK』を  ";
inline constexpr std::string_view kConfirmSuffix = "  にインストールします。";
// A read or write that fails once the file is open: this line, then the file and the reason.
inline constexpr std::string_view kFileError = "ファイルの読み書きでエラーが起きました。";
// The installed engine that cannot be started: its path, then this.
inline constexpr std::string_view kCannotStartSuffix = "　を起動できません。";
// The launcher finds neither a copy of the game on disk nor its medium.
inline constexpr std::string_view kInsertDisc =
    "『TAMRIK』のディスクが見つかりません。\n"
    "ディスクを入れてから、もう一度起動してください。";
// The line the final question gets when the player's saved games were kept.
inline constexpr std::string_view kSavesKept = "セーブデータはそのまま残してあります。";
// A copy of the game to disk that was cancelled, or that failed (then the reason follows).
inline constexpr std::string_view kCopyCancelled =
    "ゲームのコピーを中断しました。インストールはしていません。";
inline constexpr std::string_view kCopyFailed =
    "ゲームをコピーできませんでした。インストールはしていません。";

// The only medium found holds another game than the installed one.
inline constexpr std::string_view kOtherGame =
    "見つかったディスクは、インストールした『TAMRIK』とは別のゲームです。\n"
    "インストールしたゲームのディスクを入れてから、もう一度起動してください。";
// The line the final question gets when saved games of another game were moved aside: this,
// then the folder that now holds them.
inline constexpr std::string_view kSavesMovedAside =
    "このフォルダにあった別のゲームのセーブデータは、次のフォルダに移してあります。";

// A medium the player named whose installation is already made: what it holds, then its
// install folder, then what installing the named medium takes.
inline constexpr std::string_view kNamedSameGame =
    "指定されたゲームは、次のフォルダにすでにインストールしてあります。";
inline constexpr std::string_view kNamedOtherGame =
    "指定されたゲームは、次のフォルダにインストールしてある『TAMRIK』とは別のゲームです。";
// Which game the installation holds cannot be told (it recorded none and its medium is gone).
inline constexpr std::string_view kNamedBesideInstalled =
    "次のフォルダには、すでに『TAMRIK』がインストールしてあります。";
inline constexpr std::string_view kNamedInstallOnForm =
    "指定されたゲームをインストールするには、インストール先を指定して〔  開始  〕ボタンを押して"
    "下さい。";
inline constexpr std::string_view kNamedInstallingNow = "指定されたゲームをインストールします。";

}  // namespace tamrik::setup
