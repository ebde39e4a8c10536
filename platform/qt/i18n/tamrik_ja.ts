<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>EngineKeys</name>
    <message>
        <source>Enter, Space; pad A</source>
        <translation>Enter, Space; パッド A</translation>
    </message>
    <message>
        <source>a left click where the pointer stands: the message goes on, the line or region is chosen, the panel's control acts</source>
        <translation>ポインタの位置で左クリック：文章が進み、選択肢や場所が選ばれ、パネルのボタンが押される</translation>
    </message>
    <message>
        <source>Esc, Backspace; pad B</source>
        <translation>Esc, Backspace; パッド B</translation>
    </message>
    <message>
        <source>a right click (the picture view)</source>
        <translation>右クリック（画像表示）</translation>
    </message>
    <message>
        <source>Arrow keys; D-pad, left stick</source>
        <translation>矢印キー、パッドの十字キー、左スティック</translation>
    </message>
    <message>
        <source>the pointer jumps to the next choice line, picture region or panel control</source>
        <translation>ポインタが次の選択肢、画像の場所、パネルの項目へ移る</translation>
    </message>
    <message>
        <source>Right stick</source>
        <translation>右スティック</translation>
    </message>
    <message>
        <source>moves the pointer freely</source>
        <translation>ポインタを自由に動かす</translation>
    </message>
    <message>
        <source>Pad X, Y, Start</source>
        <translation>パッド X、Y、Start</translation>
    </message>
    <message>
        <source>auto-advance, the backlog, this options dialog</source>
        <translation>オート、バックログ、この設定ダイアログ</translation>
    </message>
    <message>
        <source>Pad right shoulder held</source>
        <translation>パッド右肩ボタンを押し続ける</translation>
    </message>
    <message>
        <source>fast-forward</source>
        <translation>早送り</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>this options dialog</source>
        <translation>この設定ダイアログ</translation>
    </message>
    <message>
        <source>Wheel up, Page Up</source>
        <translation>ホイール上、Page Up</translation>
    </message>
    <message>
        <source>the backlog of the last 200 message pages</source>
        <translation>直前 200 ページ分のメッセージ履歴</translation>
    </message>
    <message>
        <source>In the backlog</source>
        <translation>履歴の中で</translation>
    </message>
    <message>
        <source>wheel, arrow keys, Page Up/Down scroll; wheel down past the end, a right click or Esc close it</source>
        <translation>ホイール、矢印キー、Page Up/Down でスクロール。最後からさらにホイール下、右クリックか Esc で閉じる</translation>
    </message>
    <message>
        <source>A</source>
        <translation>A</translation>
    </message>
    <message>
        <source>auto-advance on or off (a click on a message pauses it, A goes on)</source>
        <translation>自動送りのオン・オフ（メッセージをクリックすると一時停止、A で再開）</translation>
    </message>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>fast-forward</source>
        <translation>早送り</translation>
    </message>
    <message>
        <source>Alt+Enter</source>
        <translation>Alt+Enter</translation>
    </message>
    <message>
        <source>full screen or a desktop window</source>
        <translation>フルスクリーンとウィンドウの切り替え</translation>
    </message>
    <message>
        <source>F12</source>
        <translation>F12</translation>
    </message>
    <message>
        <source>screenshot into the pictures folder</source>
        <translation>スクリーンショットを画像フォルダーに保存</translation>
    </message>
</context>
<context>
    <name>MainForm</name>
    <message>
        <source>This screen is too small for a desktop window that shows the whole picture, so the game stays in full screen.</source>
        <translation>この画面はウィンドウで絵の全体を表示するには小さすぎるため、フルスクリーンのままにします。</translation>
    </message>
</context>
<context>
    <name>OptionsDialog</name>
    <message>
        <source>tamrik options</source>
        <translation>tamrik の設定</translation>
    </message>
    <message>
        <source>Original (the settings panel&apos;s scale)</source>
        <translation>元の大きさ（設定パネルの倍率）</translation>
    </message>
    <message>
        <source>Fit to the screen</source>
        <translation>画面に合わせる</translation>
    </message>
    <message>
        <source>Fit in whole multiples</source>
        <translation>整数倍で合わせる</translation>
    </message>
    <message>
        <source>Picture size</source>
        <translation>画面の大きさ</translation>
    </message>
    <message>
        <source>Sharp (nearest neighbour)</source>
        <translation>くっきり（ニアレストネイバー）</translation>
    </message>
    <message>
        <source>Smooth</source>
        <translation>なめらか</translation>
    </message>
    <message>
        <source>Scaling</source>
        <translation>拡大の方法</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>フルスクリーン</translation>
    </message>
    <message>
        <source>Desktop window</source>
        <translation>ウィンドウ</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>表示モード</translation>
    </message>
    <message>
        <source>Music volume</source>
        <translation>音楽の音量</translation>
    </message>
    <message>
        <source>Messages go on by themselves (key A)</source>
        <translation>メッセージを自動で送る（A キー）</translation>
    </message>
    <message>
        <source>Auto-advance</source>
        <translation>自動送り</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ミリ秒</translation>
    </message>
    <message>
        <source>Wait at least</source>
        <translation>待ち時間</translation>
    </message>
    <message>
        <source>plus per character</source>
        <translation>1 文字ごとの追加</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>キー操作</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Paused by a click on a message: A goes on</source>
        <translation>メッセージのクリックで一時停止中（A キーで再開）</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>動作中</translation>
    </message>
</context>
</TS>
